// The home screen's slow work, handed off the frame loop: the slot thumbnails read in order and
// decoded on threads of their own, and the copy, the delete and the moving aside of an unreadable
// save file carried out by the file writer, in order with the writes queued before and after them
// (a copy made right after a save copies what it saved). The frame loop starts each one, shows the slot as busy meanwhile, and
// takes the outcome no earlier than the next frame.
#pragma once

#include "screens/app_context.h"
#include "screens/busy_squares.h"
#include "screens/home/home_state.h"

namespace resumaro {

// Starts decoding slot n's thumbnail into `view` (which shows as busy until it is in place).
void start_thumbnail_decode(AppContext& ctx, int slot, SlotView& view);
// Once a frame: once every thumbnail decode has finished, hands one to the device; once all are
// there, puts them in place together, each in every slot that waits for it.
void deliver_thumbnails(AppContext& ctx, HomeState& home);
// The screen is going: decodes not begun yet are skipped.
void drop_thumbnail_decodes(HomeState& home);

// Copies slot `from` into `to`: the files in order, the template entry at once (put back if the
// copy fails). The views change when it has ended.
void start_copy(AppContext& ctx, HomeState& home, int from, int to);
// Deletes slot n's three files; its view empties when that has ended.
void start_delete(AppContext& ctx, HomeState& home, int slot);
// Slot n, being opened, had an unreadable save file, now being moved aside: once it is, the
// message says where it went and the slot starts a new CV in the template chooser.
void wait_for_set_aside(AppContext& ctx, HomeState& home, int slot, SlotChange set_aside);
// Once a frame: finishes the change under way when its outcome has come.
void finish_slot_change(AppContext& ctx, HomeState& home);

// The message for a save file that could not be read at all; `kept_as` is the name it was moved
// to (empty: it could not be moved).
std::string unreadable_text(const std::string& kept_as);
inline constexpr char kCopyFailedText[] = "Could not copy the CV.";

// The home screen's busy marks: a veil over the busy squares (screens/busy_squares.h).
inline constexpr float kBusyVeilAlpha = 0.55f;
// Work that ends within this share of a second shows no busy mark: a copy or a thumbnail that
// takes a frame or two on a fast device does not flash a veil.
inline constexpr int kBusyMarkDelayDivisor = 10;
// The busy mark over slot n's picture (its files being changed).
void draw_slot_busy(Canvas& canvas, int slot, int busy_frames);
// A slot's picture still being decoded: a blank sheet where it goes, with the squares once
// `with_squares`.
void draw_slot_loading(Canvas& canvas, int slot, bool with_squares, int busy_frames);

}  // namespace resumaro
