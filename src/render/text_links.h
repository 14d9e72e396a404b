// Where a drawn text links to in a document that can hold links (the PDF): the e-mail addresses
// as mailto:, the phone numbers as tel:, the website and the profile addresses as web links.
// Only an address that is plainly one links: a handle ("@name", a user name with dots) gets no
// link rather than a guessed one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resumaro {

// The address the text `text` of the record field `field` ("P_Email") links to, or nothing.
std::optional<std::string> link_uri(std::string_view field, std::string_view text);

}  // namespace resumaro
