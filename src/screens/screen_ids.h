// The fixed set of screens. Exactly one runs at a time.
#pragma once

namespace resumaro {

enum class ScreenId : int {
  logo,
  resumaro,
  Rm_MainMenu,
  Choise_Tamplate,
  get_info_personality,
  get_info_links,
  get_info_graduality,
  get_info_experiance,
  get_info_skills,
  Rm_Tamplate,
  kCount
};

const char* screen_name(ScreenId id);

// Preview world: the page on top, the toolbar band below.
inline constexpr float kPreviewWorldWidth = 2480;
inline constexpr float kPreviewWorldHeight = 4408;

}  // namespace resumaro
