/*
 * Builds a column of section buttons, each with a scroll area of items, of which the one at
 * m_current is shown. Sections and items are only ever appended, so the indexes captured by the
 * click handlers stay right. A click on a section button, or Down on one that has items, goes
 * through setCurrentSection, which has relayout rebuild the column and then signals the change.
 * The bar is also the event filter of its buttons and items, where the arrow keys become moves of
 * the focus.
 */
#include "platform/widgets/outlookbar.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {
// The item lists sit on a darker ground, like the bar's classic look.
const QColor kListGround(0x5a, 0x7e, 0xa8);
const char *kItemSheet = R"(
QToolButton { color: white; background: transparent; border: 1px solid transparent;
              border-radius: 4px; padding: 2px; }
QToolButton:hover { background: rgba(0, 0, 0, 60); border-color: rgba(255, 255, 255, 110); }
QToolButton:pressed { background: rgba(0, 0, 0, 100); }
QToolButton:focus { border-color: white; }
)";
} // namespace

OutlookBar::OutlookBar(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
}

int OutlookBar::addSection(const QString &caption) {
  const int index = int(m_sections.size());
  const QString base = objectName();
  Section s;
  s.button = new QPushButton(caption, this);
  s.button->setObjectName(base + QStringLiteral("Section") + QString::number(index + 1));
  s.button->setMinimumHeight(26);
  s.button->setFocusPolicy(Qt::TabFocus);
  connect(s.button, &QPushButton::clicked, this, [this, index] { setCurrentSection(index); });
  s.button->installEventFilter(this);

  // Made without a parent: setWidget below hands the list to the scroll area, which then owns it.
  s.list = new QWidget;
  s.list->setObjectName(base + QStringLiteral("OutlookList") + QString::number(index + 1));
  s.list->setAutoFillBackground(true);
  QPalette pal = s.list->palette();
  pal.setColor(QPalette::Window, kListGround);
  pal.setColor(QPalette::WindowText, Qt::white);
  pal.setColor(QPalette::ButtonText, Qt::white);
  s.list->setPalette(pal);
  // The captions stay white on the dark ground: under the mouse, pressed or
  // focused, an item is lit by a translucent tile instead of the style's
  // light button face.
  s.list->setStyleSheet(QString::fromLatin1(kItemSheet));
  s.listLayout = new QVBoxLayout(s.list);
  s.listLayout->setContentsMargins(4, 4, 4, 4);
  s.listLayout->setSpacing(0);
  // The stretch stays last and takes the spare height, so a few items gather at the top.
  s.listLayout->addStretch(1);

  s.area = new QScrollArea(this);
  s.area->setWidget(s.list);
  s.area->setWidgetResizable(true);
  s.area->setFrameShape(QFrame::NoFrame);
  s.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  s.area->setPalette(pal);
  // Tab goes from a section button to its items, not to the frame around them.
  s.area->setFocusPolicy(Qt::NoFocus);
  s.area->hide();
  m_sections.push_back(s);
  // The first section opens without currentSectionChanged, as setCurrentSection is not used here.
  if (m_current < 0)
    m_current = 0;
  relayout();
  chainTabs();
  return index;
}

QToolButton *OutlookBar::addItem(int section, const QString &caption, const QIcon &icon) {
  // at() throws std::out_of_range for a section that does not exist, where the lookups below
  // return 0 or null.
  Section &s = m_sections.at(std::size_t(section));
  const int index = int(s.items.size());
  auto *b = new QToolButton(s.list);
  b->setObjectName(s.list->objectName() + QStringLiteral("Items") + QString::number(index));
  b->setText(caption);
  b->setIcon(icon);
  b->setIconSize(QSize(m_iconSize, m_iconSize));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setPalette(s.list->palette());
  // Before the trailing stretch.
  s.listLayout->insertWidget(s.listLayout->count() - 1, b);
  s.items.push_back(b);
  b->installEventFilter(this);
  connect(b, &QToolButton::clicked, this,
          [this, section, index] { Q_EMIT itemClicked(section, index); });
  chainTabs();
  return b;
}

int OutlookBar::itemCount(int section) const {
  return section >= 0 && section < sectionCount()
             ? int(m_sections[std::size_t(section)].items.size())
             : 0;
}

QToolButton *OutlookBar::item(int section, int index) const {
  // itemCount is 0 for an unknown section, so this test rejects a bad section too.
  if (index < 0 || index >= itemCount(section))
    return nullptr;
  return m_sections[std::size_t(section)].items[std::size_t(index)];
}

QPushButton *OutlookBar::sectionButton(int section) const {
  return section >= 0 && section < sectionCount() ? m_sections[std::size_t(section)].button
                                                  : nullptr;
}

void OutlookBar::setCurrentSection(int section) {
  if (section < 0 || section >= sectionCount() || section == m_current)
    return;
  m_current = section;
  relayout();
  Q_EMIT currentSectionChanged(section);
}

void OutlookBar::setIconSize(int pixels) {
  m_iconSize = pixels;
  for (const Section &s : m_sections)
    for (QToolButton *b : s.items)
      b->setIconSize(QSize(pixels, pixels));
}

// With items a and b under the first button A and none under the second button B, the links made
// are A to a, a to b and b to B. Items of closed sections are linked too, but Tab skips them while
// they are hidden.
void OutlookBar::chainTabs() {
  QWidget *last = nullptr;
  for (const Section &s : m_sections) {
    if (last)
      setTabOrder(last, s.button);
    last = s.button;
    for (QToolButton *b : s.items) {
      setTabOrder(last, b);
      last = b;
    }
  }
}

bool OutlookBar::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  // Keypad arrows count as arrows; with Shift, Ctrl or another modifier the key is left to the
  // button.
  if ((key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) ||
      (key->modifiers() & ~Qt::KeypadModifier))
    return QWidget::eventFilter(watched, event);
  const bool down = key->key() == Qt::Key_Down;
  for (int i = 0; i < sectionCount(); ++i) {
    const Section &s = m_sections[std::size_t(i)];
    if (watched == s.button) {
      // Up keeps the buttons' own walk to the section above.
      if (!down)
        return false;
      // With no item to focus, the key is consumed and the open section stays as it was.
      if (s.items.empty())
        return true;
      // The section is opened first, since an item in a hidden area cannot take the focus.
      setCurrentSection(i);
      s.items.front()->setFocus(Qt::TabFocusReason);
      return true;
    }
    for (std::size_t at = 0; at < s.items.size(); ++at) {
      if (watched != s.items[at])
        continue;
      // Down on the last item moves nothing, but the key is still consumed, so the button's own
      // arrow handling does not carry the focus elsewhere.
      if (down && at + 1 < s.items.size())
        s.items[at + 1]->setFocus(Qt::TabFocusReason);
      else if (!down && at > 0)
        s.items[at - 1]->setFocus(Qt::BacktabFocusReason);
      else if (!down)
        s.button->setFocus(Qt::BacktabFocusReason);
      // The item stays in view as the focus walks.
      if (QWidget *now = focusWidget())
        s.area->ensureWidgetVisible(now);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void OutlookBar::relayout() {
  // Deleting a layout item leaves its widget alive; the buttons and areas still belong to the bar.
  while (m_layout->count() > 0)
    delete m_layout->takeAt(0);
  // With three sections and m_current 1 the column reads button 0, button 1, area 1, button 2; the
  // stretch factor of 1 gives the area the spare height.
  for (int i = 0; i < sectionCount(); ++i) {
    const Section &s = m_sections[std::size_t(i)];
    m_layout->addWidget(s.button);
    if (i == m_current) {
      m_layout->addWidget(s.area, 1);
      s.area->show();
    } else {
      s.area->hide();
    }
  }
}

} // namespace widgets
