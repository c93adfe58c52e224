/*
 * Checks arrangeStack, which takes a dock's panel entries, the dock's height, the tag of one panel
 * and an operation, and returns whether it arranged anything, the new entries and one height per
 * panel. The results show a minimised panel keeping a 21-pixel bar, with its neighbour taking the
 * freed room. Restoring works by feeding a result's entries back in, so the flags on those entries
 * carry state from one call to the next.
 */
#include "core/PanelStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace kov {
namespace {

// Three panels of a 900-pixel dock: 0..300, 300..600, 600..900.
std::vector<StackEntry> threePanels() {
  // Entries start default-constructed and only tag and top are set, so every flag starts off.
  std::vector<StackEntry> e(3);
  for (int i = 0; i < 3; ++i) {
    // Tags run from 1, and operations name a panel by tag, not by index.
    e[std::size_t(i)].tag = i + 1;
    e[std::size_t(i)].top = 300 * i;
  }
  return e;
}

// Collects the tops in the result's order, which the last test shows is screen order.
std::vector<int> tops(const StackResult& r) {
  std::vector<int> t;
  for (const StackEntry& e : r.entries) t.push_back(e.top);
  return t;
}

TEST(PanelStack, MinimisingTheTopPanelLeavesItsBarAndRestoringGivesItsBottomBack) {
  const StackResult min = arrangeStack(threePanels(), 900, 1, StackOperation::Minimize);
  ASSERT_TRUE(min.arranged);
  // Worked: bar 21 + 579 + 300 = 900, so the panel below the minimised one takes its 279 pixels.
  EXPECT_EQ(min.heights, (std::vector<int>{21, 579, 300}));
  EXPECT_TRUE(min.entries[0].minimized);
  EXPECT_TRUE(min.entries[0].maximizedMin);

  // The minimised entries go back in as input, and their flags let the restore give panel 1 its
  // 300 again.
  const StackResult back = arrangeStack(min.entries, 900, 1, StackOperation::RestoreMinimized);
  EXPECT_EQ(back.heights, (std::vector<int>{300, 300, 300}));
  EXPECT_FALSE(back.entries[0].minimized);
}

TEST(PanelStack, MinimisingAMiddlePanelGivesItsRoomToThePanelAbove) {
  const StackResult r = arrangeStack(threePanels(), 900, 2, StackOperation::Minimize);
  // The bar moves down to 579 so that it ends where the third panel starts at 600.
  EXPECT_EQ(tops(r), (std::vector<int>{0, 579, 600}));
  EXPECT_EQ(r.heights, (std::vector<int>{579, 21, 300}));
}

TEST(PanelStack, MaximisingTheMiddlePanelLeavesBarsAboveAndBelowAndRestoresThePlaces) {
  const StackResult max = arrangeStack(threePanels(), 900, 2, StackOperation::Maximize);
  // 21 + 858 + 21 = 900: the maximised panel takes everything except one bar above and one below.
  EXPECT_EQ(max.heights, (std::vector<int>{21, 858, 21}));
  EXPECT_TRUE(max.entries[1].maximized);

  const StackResult back = arrangeStack(max.entries, 900, 2, StackOperation::RestoreMaximized);
  EXPECT_EQ(back.heights, (std::vector<int>{300, 300, 300}));
  EXPECT_FALSE(back.entries[1].maximized);
}

TEST(PanelStack, TheLastOpenPanelOfADockStaysOpen) {
  std::vector<StackEntry> e(2);
  e[0] = {0, 0, 1, false, false, false};
  e[1] = {400, 0, 2, true, false, true};
  // Tag 1 is the only panel not already minimised, so the request leaves it open.
  const StackResult r = arrangeStack(e, 600, 1, StackOperation::Minimize);
  EXPECT_FALSE(r.entries[0].minimized);
  // Two panels, the lower one minimised: the upper one takes all but the bar.
  EXPECT_EQ(r.heights, (std::vector<int>{579, 21}));
}

TEST(PanelStack, SettingTheFirstPanelsHeightMovesTheNextOneAndKeepsBars) {
  std::vector<StackEntry> e = threePanels();
  e[2].minimized = true;
  // 200 + 679 + 21 = 900: the next open panel absorbs the change, and the minimised third keeps
  // its bar.
  const StackResult r = arrangeStack(e, 900, 1, StackOperation::SetHeight, 200);
  EXPECT_EQ(r.heights, (std::vector<int>{200, 679, 21}));
  // A height below a bar is raised to one.
  const StackResult tiny = arrangeStack(threePanels(), 900, 1, StackOperation::SetHeight, 5);
  EXPECT_EQ(tiny.heights[0], 21);
}

TEST(PanelStack, EntriesAreTakenInTheirOrderOnScreenAndAPanelNotInTheStackChangesNothing) {
  std::vector<StackEntry> e = threePanels();
  // After the swap the vector lists tag 3 first, but the result still comes out ordered by top.
  std::swap(e[0], e[2]);
  const StackResult r = arrangeStack(e, 900, 3, StackOperation::Restack);
  EXPECT_EQ(r.entries[0].tag, 1);
  EXPECT_EQ(r.entries[2].tag, 3);
  // No entry has tag 9, so arranged is false.
  EXPECT_FALSE(arrangeStack(threePanels(), 900, 9, StackOperation::Minimize).arranged);
}

}  // namespace
}  // namespace kov
