// The concordant check: hits while typing, from a worker thread, in word-form order.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "db/InterlinearText.h"
#include "search/RenderingCheck.h"
#include "support/EditFixtures.h"
#include "ui/editing/ConcordantCheckWindow.h"

namespace kov {
namespace {

// Lets the queued hits and the worker's end arrive; no fixed sleep.
bool settle(ConcordantCheckWindow& w) {
  QElapsedTimer t;
  t.start();
  while (w.searching() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return !w.searching();
}

QStringList rows(const QListWidget& l) {
  QStringList out;
  for (int i = 0; i < l.count(); ++i) out << l.item(i)->text().simplified();
  return out;
}

TEST(ConcordantCheck, TypingFindsTheWordFormsOfARendering) {
  const auto fx = test::buildInterlinear(test::editFixtureText());
  InterlinearText db;
  ASSERT_TRUE(fx->load(db).ok());
  ConcordantCheckWindow w(db);
  ASSERT_EQ(w.lists()->count(), 2);
  EXPECT_EQ(w.lists()->itemText(0), QStringLiteral("Gnd TST.WL0"));
  EXPECT_EQ(w.lists()->itemText(1), QStringLiteral("Int  gloss.wl"));
  EXPECT_EQ(w.lists()->currentIndex(), 1);

  // Typed quickly: the first key starts a search, the others only ask for the next, which runs
  // once for the text typed last. "speech" is logos's second gloss, in the case typed or not.
  QTest::keyClicks(w.input(), QStringLiteral("SPEECH"));
  EXPECT_EQ(w.state()->text(), QStringLiteral("Searching..."));
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(w.searchesStarted(), 2);
  EXPECT_EQ(w.state()->text(), QStringLiteral("Ready"));
  EXPECT_EQ(rows(*w.results()), (QStringList{"logos speech"}));

  w.input()->setText(QStringLiteral("and"));
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(rows(*w.results()), (QStringList{"kai and"}));
  // The main list reports its own words.
  w.lists()->setCurrentIndex(0);
  w.input()->setText(QStringLiteral("LOGOS"));
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(rows(*w.results()), (QStringList{"logos logos"}));
  // An empty text starts nothing.
  const int before = w.searchesStarted();
  w.input()->clear();
  EXPECT_FALSE(w.searching());
  EXPECT_EQ(w.searchesStarted(), before);
  EXPECT_EQ(w.results()->count(), 0);
}

TEST(RenderingCheck, FurtherRingMembersLimitsAndStop) {
  // Entries 1..3 are word forms; 4 and 5 are further renderings of form 2 (2 -> 4 -> 5 -> 2), and
  // 6 a damaged ring member that leads nowhere.
  RenderingSnapshot s;
  s.texts = {"", "a", "b", "c", "X", "x", "x"};
  s.next = {0, 1, 4, 3, 5, 2, 6};
  s.count = 7;
  s.forms = 4;
  std::atomic<bool> stop{false};
  std::vector<std::int32_t> forms;
  for (const RenderingHit& h : findRendering(s, "x", stop)) forms.push_back(h.wordForm);
  EXPECT_EQ(forms, (std::vector<std::int32_t>{2, 2}));
  EXPECT_TRUE(findRendering(s, "", stop).empty());

  RenderingSnapshot many;
  many.count = many.forms = 5000;
  many.texts.assign(5000, "same");
  many.next.assign(5000, 0);
  EXPECT_EQ(findRendering(many, "SAME", stop).size(), 1001u);
  stop = true;
  EXPECT_LT(findRendering(many, "same", stop).size(), 1001u);
}

}  // namespace
}  // namespace kov
