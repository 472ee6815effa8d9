#pragma once
// The base of the small list-setting windows: one tab per one-column list,
// each a grid over a data-module dataset with editing in the cell, and the
// buttons add, delete and exit. A row typed or changed is stored when the
// operator leaves it, or when the window closes by any means; closing then
// closes the lists.
#include "app/schoolmsDM.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;

namespace widgets {
class DataGrid;
}

namespace browse {

struct SettingPage {
  QString tab;        // "类别"
  const char *grid;   // "DBGrid1"
  const char *source; // "DS_lb"
  db::Query *TschoolmsDMForm::*dataset;
};

class SettingWindow : public QDialog {
  Q_OBJECT
public:
  struct Buttons {
    const char *add, *remove, *exit;
  };
  SettingWindow(const QString &caption, QSize size, QList<SettingPage> pages, Buttons names,
                int valueWidth, QWidget *parent = nullptr);

  // What the opener does: every list opened, its grid set up (titles
  // centred, column 0 hidden, column 1 at the value width), first tab shown.
  void openLists();
  // Shows the window modally after openLists().
  void run();

  void addClick();    // a new empty row in the showing list
  void deleteClick(); // the current row of the showing list, without a question
  void exitClick();

  QTabWidget *PageControl1;
  QList<widgets::DataGrid *> grids;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  db::Query *dataset(int page) const;
  // Whatever is still pending is stored, then the lists are closed.
  void storeAndClose();
  static void dropUntypedRow(db::Query *ds);

  QList<SettingPage> m_pages;
  int m_valueWidth;
};

} // namespace browse
