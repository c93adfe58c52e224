#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace kov {

// A titled box of radio buttons, numbered in `group` from 0 in caption order; `checked` starts on.
inline QGroupBox* radioGroup(QWidget* parent, const QString& title, QButtonGroup* group, const QStringList& captions,
                             int checked) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, i);
    b->setChecked(i == checked);
    l->addWidget(b);
  }
  return box;
}

}  // namespace kov
