/*
 * Tests how copies of the program share numbered slots under one name prefix. Each claim takes the
 * lowest free slot. A fourth copy shares slot 3 without a server of its own, and a slot is freed
 * when its holder is destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUuid>
#include <memory>

#include "core/AppState.h"
#include "core/InstanceSlots.h"

namespace kov {
namespace {

TEST(InstanceSlots, CopiesTakeFirstFreeSlotAndFourthSharesThird) {
  // A random prefix keeps this run's slot names apart from any other copy or run.
  const QString prefix = QStringLiteral("kovtest-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
  auto a = std::make_unique<InstanceSlots>(prefix);
  InstanceSlots b(prefix), c(prefix), d(prefix);
  EXPECT_EQ(a->claim(), 1);
  EXPECT_EQ(b.claim(), 2);
  EXPECT_EQ(b.others()[1], a->slotName(1));
  EXPECT_EQ(c.claim(), 3);
  EXPECT_EQ(d.claim(), 3);
  EXPECT_EQ(d.server(), nullptr);
  // others() is indexed by slot number and gives the name another copy serves under.
  EXPECT_EQ(d.others()[3], c.slotName(3));
  EXPECT_EQ(AppState::iniSuffixFor(d.instanceNo()), QStringLiteral(".ini3"));

  // The first copy ends: the next one to start takes its slot again.
  a.reset();
  InstanceSlots e(prefix);
  EXPECT_EQ(e.claim(), 1);
  EXPECT_EQ(AppState::iniSuffixFor(e.instanceNo()), QStringLiteral(".ini"));
}

}  // namespace
}  // namespace kov
