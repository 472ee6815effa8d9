#pragma once
// A sectioned side bar: section buttons stacked vertically; the open
// section's items (large icons above captions) fill the space between the
// buttons above it and those below it. Children are named after the bar, so a
// bar named "bar" has section buttons "barSection1", lists "barOutlookList1"
// and items "barOutlookList1Items0" (sections counted from 1, items from 0);
// set the bar's objectName before adding sections.
//
// Keys: Tab goes from a section button into the open section's items and on
// to the next section button; Down on a section button opens its section and
// goes to its first item (Up to the section button above); Down and Up walk
// the items of a section, Up on the first item goes back to its section
// button.
#include <QIcon>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace widgets {

class OutlookBar : public QWidget {
  Q_OBJECT
public:
  explicit OutlookBar(QWidget *parent = nullptr);

  // Adds a section and returns its index (from 0).
  int addSection(const QString &caption);
  // Adds an item to a section; returns the item's button.
  QToolButton *addItem(int section, const QString &caption, const QIcon &icon = {});

  int sectionCount() const { return int(m_sections.size()); }
  int itemCount(int section) const;
  QToolButton *item(int section, int index) const;
  QPushButton *sectionButton(int section) const;

  int currentSection() const { return m_current; }
  void setCurrentSection(int section);

  void setIconSize(int pixels);

Q_SIGNALS:
  void itemClicked(int section, int index);
  void currentSectionChanged(int section);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Section {
    QPushButton *button;
    QScrollArea *area;
    QWidget *list;
    QVBoxLayout *listLayout;
    std::vector<QToolButton *> items;
  };
  void relayout();
  // The tab order: each section button, then its items.
  void chainTabs();

  QVBoxLayout *m_layout;
  std::vector<Section> m_sections;
  int m_current = -1;
  int m_iconSize = 32;
};

} // namespace widgets
