// The order a person reads a page's texts in, for documents that are read back as text (the
// PDF: text extractors, applicant-tracking parsers, screen readers). The name and the specialty
// come first; then each side of the page (the sidebar before or after the main column, as the
// template reads), its sections top-down, each heading followed by its entries, every entry
// whole in its own order (title, place, date range, description) wherever its texts stand.
#pragma once

#include <vector>

#include "platform/graphics.h"
#include "render/page_layout.h"

namespace resumaro {

// One part of the page as it is read: its layout items (texts only), in reading order.
struct ReadingBlock {
  StructureTag tag = StructureTag::Paragraph;  // Heading1, Heading2, ListItem or Paragraph
  std::vector<int> items;
};

// The drawn texts of page `page_number` (1 or 2) of `page`, laid out on template `tamplate`
// (1-10; others clamped), in reading order. Every text item drawn there is in exactly one block;
// furniture, indicators and icons in none.
std::vector<ReadingBlock> reading_order(int tamplate, const PageLayout& page, int page_number = 1);

}  // namespace resumaro
