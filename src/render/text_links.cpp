#include "render/text_links.h"

#include <cctype>

namespace resumaro {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool has_space(std::string_view s) {
  for (char c : s)
    if (std::isspace(static_cast<unsigned char>(c))) return true;
  return false;
}

// A host name of two or more dot-separated labels of letters, digits and hyphens, the last
// (the top-level domain) of letters only: "northwind.io", "www.clarawhitfield.ca".
bool is_domain(std::string_view host) {
  int labels = 0;
  std::string_view last;
  while (true) {
    const size_t dot = host.find('.');
    std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    ++labels;
    last = label;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  if (labels < 2 || last.size() < 2) return false;
  for (char c : last)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<std::string> mail(std::string_view s) {
  const size_t at = s.find('@');
  if (at == 0 || at == std::string_view::npos || s.find('@', at + 1) != std::string_view::npos)
    return std::nullopt;
  if (!is_domain(s.substr(at + 1))) return std::nullopt;
  return "mailto:" + std::string(s);
}

// Digits with an optional leading plus; spaces, dots, dashes and brackets between them dropped.
std::optional<std::string> phone(std::string_view s) {
  std::string digits;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (c == '+' && digits.empty() && i == s.find_first_not_of(" ("))
      digits += c;
    else if (c != ' ' && c != '.' && c != '-' && c != '(' && c != ')' && c != '/')
      return std::nullopt;  // letters ("ext."), or a second plus: not plainly a number
  }
  const size_t count = digits.size() - (digits.starts_with('+') ? 1 : 0);
  if (count < 3 || count > 15) return std::nullopt;
  return "tel:" + digits;
}

// A web address: with its scheme, or a domain (and, where the field may also hold a user name
// with dots, "www." before it or a path after it). https:// is added when it has no scheme.
std::optional<std::string> web(std::string_view s, bool bare_domain) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (s.size() > scheme.size() && s.substr(0, scheme.size()) == scheme) {
      std::string_view rest = s.substr(scheme.size());
      std::string_view host = rest.substr(0, rest.find_first_of("/?#:"));
      if (!is_domain(host)) return std::nullopt;
      return std::string(s);
    }
  }
  if (s.starts_with('@') || s.find('@') != std::string_view::npos) return std::nullopt;
  const size_t end = s.find_first_of("/?#");
  std::string_view host = s.substr(0, end);
  if (!is_domain(host)) return std::nullopt;
  const bool www = host.starts_with("www.");
  const bool path = end != std::string_view::npos && end + 1 < s.size();
  if (!bare_domain && !www && !path) return std::nullopt;
  return "https://" + std::string(s);
}

}  // namespace

std::optional<std::string> link_uri(std::string_view field, std::string_view text) {
  std::string_view s = trimmed(text);
  if (s.empty() || has_space(s)) {
    // A phone number is written with spaces; nothing else that links has any.
    if (!s.empty() && (field == "P_Mobile" || field.starts_with("R_Phone_"))) return phone(s);
    return std::nullopt;
  }
  if (field == "P_Email" || field.starts_with("R_Mail_")) return mail(s);
  if (field == "P_Mobile" || field.starts_with("R_Phone_")) return phone(s);
  if (field == "L_Website") return web(s, true);
  if (field == "L_Facebook" || field == "L_Twitter" || field == "L_Linkedin" ||
      field == "L_Behance")
    return web(s, false);
  return std::nullopt;
}

}  // namespace resumaro
