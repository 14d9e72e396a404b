/*
 * Turns a screen id into its name as text; kCount or a value outside the enum gives "?", never
 * null.
 */
#include "screens/screen_ids.h"

namespace resumaro {

const char* screen_name(ScreenId id) {
  switch (id) {
    case ScreenId::logo: return "logo";
    case ScreenId::resumaro: return "resumaro";
    case ScreenId::Rm_MainMenu: return "Rm_MainMenu";
    case ScreenId::Choise_Tamplate: return "Choise_Tamplate";
    case ScreenId::get_info_personality: return "get_info_personality";
    case ScreenId::get_info_links: return "get_info_links";
    case ScreenId::get_info_graduality: return "get_info_graduality";
    case ScreenId::get_info_experiance: return "get_info_experiance";
    case ScreenId::get_info_skills: return "get_info_skills";
    case ScreenId::Rm_Tamplate: return "Rm_Tamplate";
    // Listed instead of a default label, so a compiler's switch warning can still point out a new
    // screen that has no name here.
    case ScreenId::kCount: break;
  }
  return "?";
}

}  // namespace resumaro
