// The direction of a paragraph: that of its first strong character (a letter of a left-to-right
// or a right-to-left script), as the bidirectional algorithm decides it when no direction is
// given. Digits, spaces and punctuation are neutral and decide nothing; what lies inside an
// isolate (U+2066-U+2069) is skipped. A paragraph without a strong character is left to right.
#pragma once

#include <string_view>

namespace resumaro {

bool starts_right_to_left(std::string_view paragraph);

}  // namespace resumaro
