#pragma once
// The main window: the hub of the logged-in operator's work. Every function
// of the function table (app/functions.h) is offered twice, as a menu item
// and as an item of the side bar, and both run the same handler: gated
// functions pass the permission gate and then run the function registered
// under their name; the toolbar buttons and the system-information items are
// not gated. The named handlers below are those of the functions' places.
#include "app/functions.h"
#include "shell/exitbackup.h"
#include "shell/mainwindow.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace widgets {
class OutlookBar;
}

class TmainForm : public QMainWindow, public shell::MainWindow {
  Q_OBJECT
public:
  explicit TmainForm(QWidget *parent = nullptr);

  // Title "禾鸣学校管理系统6.1版     学校名称：" + name and status panel 2.
  void setSchoolName(const QString &name) override;
  // Status panel 1: " 操作人员：" + name.
  void showOperator(const QString &name) override;
  // Loads the picture stretched into the background; a path that is empty,
  // missing or unreadable leaves the background empty. False when no picture
  // was loaded.
  bool setBackgroundPicture(const QString &path) override;
  QWidget *widget() override { return this; }

  // The text of a status panel (0 to 2).
  QString panelText(int panel) const;

  // The dated copy of the database made at every confirmed exit.
  void ExitBackup();
  // The clock of the exit backup (tests set their own).
  void setBackupClock(const shell::BackupClock &clock) { m_clock = clock; }

  QToolBar *ToolBar1;
  QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5;
  widgets::OutlookBar *fcOutlookBar1;
  QLabel *Image1;
  QStatusBar *StatusBar1;

public Q_SLOTS:
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton5Click();

  void N9Click();
  void N10Click();
  void N11Click();
  void N12Click();
  void N13Click();
  void N14Click();
  void N15Click();
  void N16Click();
  void N17Click();
  void N20Click();
  void N21Click();
  void N22Click();
  void N23Click();
  void N24Click();
  void N25Click();
  void N26Click();
  void N18Click();
  void N19Click();
  void N40Click();
  void N41Click();
  void N27Click();
  void N28Click();
  void N29Click();
  void N30Click();
  void N31Click();
  void N32Click();
  void N33Click();
  void N34Click();
  void N35Click();
  void N36Click();
  void N43Click();
  void N44Click();
  void N37Click();
  void N39Click();
  void N42Click();

  void fcOutlookBar1OutlookList1Items0Click();
  void fcOutlookBar1OutlookList1Items1Click();
  void fcOutlookBar1OutlookList1Items2Click();
  void fcOutlookBar1OutlookList1Items3Click();
  void fcOutlookBar1OutlookList1Items4Click();
  void fcOutlookBar1OutlookList2Items0Click();
  void fcOutlookBar1OutlookList2Items1Click();
  void fcOutlookBar1OutlookList3Items0Click();
  void fcOutlookBar1OutlookList3Items1Click();
  void fcOutlookBar1OutlookList4Items0Click();
  void fcOutlookBar1OutlookList4Items1Click();
  void fcOutlookBar1OutlookList4Items2Click();
  void fcOutlookBar1OutlookList4Items3Click();
  void fcOutlookBar1OutlookList4Items4Click();
  void fcOutlookBar1OutlookList4Items5Click();
  void fcOutlookBar1OutlookList4Items6Click();
  void fcOutlookBar1OutlookList5Items0Click();
  void fcOutlookBar1OutlookList5Items1Click();
  void fcOutlookBar1OutlookList6Items0Click();
  void fcOutlookBar1OutlookList6Items1Click();
  void fcOutlookBar1OutlookList6Items2Click();
  void fcOutlookBar1OutlookList6Items3Click();
  void fcOutlookBar1OutlookList6Items4Click();
  void fcOutlookBar1OutlookList6Items5Click();
  void fcOutlookBar1OutlookList6Items6Click();
  void fcOutlookBar1OutlookList7Items0Click();
  void fcOutlookBar1OutlookList7Items1Click();
  void fcOutlookBar1OutlookList7Items2Click();
  void fcOutlookBar1OutlookList7Items3Click();
  void fcOutlookBar1OutlookList7Items4Click();
  void fcOutlookBar1OutlookList7Items5Click();
  void fcOutlookBar1OutlookList7Items6Click();
  void fcOutlookBar1OutlookList8Items0Click();
  void fcOutlookBar1OutlookList8Items1Click();

protected:
  // The close box and "退出系统" ask first; OK makes the exit backup and
  // closes the login window, which ends the program.
  void closeEvent(QCloseEvent *event) override;

private:
  // The gate, then the function registered under the name.
  void runGated(app::Function function);
  // The function of a menu item ("N9"), of a side-bar place (section and
  // item counted from 0).
  void runMenuItem(const QString &name);
  void runSideItem(int section, int item);
  void buildMenuAndSideBar();
  QToolButton *addToolButton(const QString &name, const QString &caption, const QIcon &icon);

  QLabel *m_panels[3] = {};
  shell::BackupClock m_clock = shell::BackupClock::system();
  bool m_exiting = false;
};
