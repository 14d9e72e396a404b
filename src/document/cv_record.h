// The one open CV (the CV record) and the app-wide values beside it (the app state).
// Both live for the whole run inside the App object and are handed to screens by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/cv_language.h"
#include "platform/graphics.h"

namespace resumaro {

// Most bytes of UTF-8 that one text field holds. The editor accepts no longer text, and the save
// file writer and reader both take any record whose texts stay within it.
inline constexpr size_t kMaxTextFieldBytes = 4096;

// Kinds: text (std::string, blank empty), level (int 0-4, blank 0), flag (int 0/1, blank 0),
// number (double). Values read from a file that the editor never produces (a level of 9) are kept
// as read; every reader must stay safe with them.
struct CvRecord {
  // personal details
  std::string P_Name, P_Specialty, P_Birthday, P_Relationship, P_Nationality, P_Languages,
      P_Adress, P_Mobile, P_Email;
  int male = 1;  // 1 male, 2 female

  // links and references
  std::string L_Facebook, L_Skype, L_Twitter, L_Linkedin, L_Behance, L_Website;
  std::string R_Name_1, R_Position_1, R_Phone_1, R_Mail_1;
  std::string R_Name_2, R_Position_2, R_Phone_2, R_Mail_2;

  // education and profile
  std::string ED_University_1, ED_Date_1, ED_Degree_1, ED_Specialization_1;
  std::string ED_University_2, ED_Date_2, ED_Degree_2, ED_Specialization_2;
  std::string ED_University_3, ED_Date_3, ED_Degree_3, ED_Specialization_3;
  std::string Profile;

  // experience
  std::string EX_Position_1, EX_Date_1, EX_Place_1, EX_Achievement_1;
  std::string EX_Position_2, EX_Date_2, EX_Place_2, EX_Achievement_2;
  std::string EX_Position_3, EX_Date_3, EX_Place_3, EX_Achievement_3;
  std::string EX_Position_4, EX_Date_4, EX_Place_4, EX_Achievement_4;

  // skills
  std::string S_Skill_1, S_Skill_2, S_Skill_3, S_Skill_4, S_Skill_5, S_Skill_6, S_Skill_7,
      S_Skill_8;
  int SK01 = 0, SK02 = 0, SK03 = 0, SK04 = 0, SK05 = 0, SK06 = 0, SK07 = 0, SK08 = 0;
  int SK_Leadership = 0, SK_Creative = 0, SK_Teamwork = 0, SK_Communication = 0, SK_Hardwork = 0;

  // hobbies: baseball, handball, cycling, football, reading, music, camera, bowling, swimming,
  // gaming
  int hob1 = 0, hob2 = 0, hob3 = 0, hob4 = 0, hob5 = 0, hob6 = 0, hob7 = 0, hob8 = 0, hob9 = 0,
      hob10 = 0;

  // profile photo: null means no photo
  ImagePtr sprite;
  // Not stored: nonzero while the slot's photo is still being decoded off the frame loop (the
  // number of that decode). The CV then has a photo, not yet shown: a save keeps it as stored.
  uint64_t photo_pending = 0;
  // Not stored: the user deleted the photo (`sprite` is null). Its file stays until the slot is
  // next saved, so leaving without a save keeps the photo; a save then removes the file. Cleared
  // when a new photo takes its place.
  bool photo_removal_pending = false;
  // crop state (placeholders until a photo is imported)
  double left = 1, top = 1, outW = 1, outH = 1, xx = 1, yy = 1, xscale = 1, yscale = 1, xFlip = 1,
         yFlip = 1, Rotate = 0, imagewidth = 1, imagehigh = 1, constantimgwidth = 1,
         constantimghigh = 1, boxW = 1, boxH = 1, zoomscale = 1, clickPositionx = 1,
         clickPositiony = 1, anglex = 1, angley = 1, flipx = 1, flipy = 1;
  double movespeed = 1;
  double movePixels = 1;  // carousel strip movement per frame

  // template position and editor page
  double Sxx = 600;          // carousel strip position: 600 * (2 - template)
  double SxxCVchoise = 600;  // strip position of this CV's chosen template
  int changTamp = 0;         // 1 when the carousel changes an existing CV's template
  int pageno = 1;            // editor page last shown, 1-5

  // The language the page prints its headings and labels in (a file without one: English).
  CvLanguage language = CvLanguage::English;
};

// Sets the record to a blank CV. Also used for the start-up values.
inline void reset_to_blank(CvRecord& cv) { cv = CvRecord{}; }

struct AppState {
  int CVchoise = 0;     // open slot 0-4
  int CV_Tamplate = 1;  // template 1-10; not meaningful before a slot is opened
  int SaveChang = 0;    // unsaved changes
  int Mtype = 0;        // pending text-input request code
  int msg = -1;         // id of the question dialog awaiting an answer
  int cv = 0;           // slot whose deletion is being asked
  // screen transition
  int fromleft = 0, fromright = 0;
  ImagePtr transition_snapshot;
  // The language a new CV starts in: the system's preferred one, read at start-up.
  CvLanguage new_cv_language = CvLanguage::English;
};

// Resets the CV record to a blank CV in the system's language and selects template 1. Leaves CVchoise, SaveChang, the
// transition state and the template map alone.
inline void New(CvRecord& cv, AppState& state) {
  reset_to_blank(cv);
  cv.language = state.new_cv_language;
  state.CV_Tamplate = 1;
}

}  // namespace resumaro
