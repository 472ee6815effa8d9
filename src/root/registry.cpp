// The window registry: every window of the program is registered here in
// this fixed order and made once, hidden, at its first reach (the rest in
// this order once the login window is on screen); the login window comes
// first and is the one whose closing ends the program.
#include "app/context.h"
#include "app/functions.h"
#include "app/schoolmsDM.h"
#include "platform/ime/ime.h"

#include <QHash>
#include <QWidget>

// Windows of the shell: sign-in, main window and its small windows.
#include "shell/backselect.h"
#include "shell/bqxx.h"
#include "shell/changemm.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/relogin.h"
#include "shell/srf.h"
#include "shell/userinfo.h"
#include "shell/xtjs.h"

// Windows of the list machinery and the reports.
#include "browse/bjdj.h"
#include "browse/quonpreview.h"

// Windows of the basic information.
#include "basic/registration.h"

// Windows of operators and permissions.
#include "security/windows.h"

// Windows of the data maintenance.
#include "app/ysgc.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/selctdirectory.h"
#include "maintenance/jbdr.h"
#include "maintenance/sjdr.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "platform/dialogs/dialogs.h"
#include <QDir>
#include <QLineEdit>

// Windows of staff, students, events and grades.
#include "events/registration.h"
#include "grades/functions.h"
#include "grades/gradesave.h"
#include "staff/lists.h"
#include "staff/registration.h"
#include "students/lists.h"
#include "students/registration.h"

namespace app {

namespace {

// The edits that take the configured input method, by window; a list
// table's windows declare theirs (browse/registerlist.h).
const QHash<QString, QStringList> &inputMethodEdits() {
  static const QHash<QString, QStringList> table = {
      {"TgzrysingleForm", {"Edit1"}},
      {"TuserinfoForm", {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}},
      {"TxsdacxForm",
       {"Edit1", "Edit2", "Edit4", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12",
        "Edit13", "Edit14"}},
      {"TxsdaxxForm", {"Edit1"}},
      {"TxsjbxxForm",
       {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
        "Edit11"}},
  };
  return table;
}

} // namespace

namespace {
void bindInputMethodEdits(QWidget *w) {
  const auto it = inputMethodEdits().constFind(QString::fromLatin1(w->metaObject()->className()));
  if (it == inputMethodEdits().constEnd())
    return;
  const QString name = ctx().inputMethodName();
  for (const QString &edit : *it)
    ime::bindEdit(w->findChild<QWidget *>(edit), name);
}
} // namespace

void WindowRegistry::createAll() {
  m_bindEdits = bindInputMethodEdits;
  add<TLoginForm>();
  add<TmainForm>();
  shell::setMainWindowReach(
      [] { return static_cast<shell::MainWindow *>(app::window<TmainForm>()); });
  add<TBackSelectForm>();
  add<TbjdjForm>();
  // The basic information: its windows, its list tables and functions.
  basic::registerWindows(*this);
  add<TQuonPreview>();
  // The staff file: TygdaForm, TygdacxForm and TygdareportForm.
  staff::registerWindows(*this);
  // The student file: the archive window, the basic information, the
  // query, the report, the batch operations and the photo.
  students::registerWindows(*this);
  // The event records: changes, attendance, training, medical checks,
  // teaching assignments, rewards and punishments.
  events::registerWindows(*this);
  // Operators and permissions: TczszForm and TgzrysingleForm.
  security::registerWindows(*this);
  add<TrestoreForm>();
  add<TbackupForm>();
  add<TysgcForm>();
  add<TsjysForm>();
  add<TselctdirectoryForm>();
  // The grades: grade entry, grade query, statistics, failing list,
  // rankings, notification slips and their functions.
  grades::registerWindows(*this);
  add<TreloginForm>();
  add<TuserinfoForm>();
  add<TchangemmForm>();
  add<TsjqlForm>();
  add<TbqxxForm>();
  add<TxtjsForm>();
  // Student registration and expenses.
  events::registerMoneyWindows(*this);
  add<TsrfForm>();
  // The import of students, staff and scores from spreadsheets.
  add<TsjdrForm>([] {
    std::vector<std::unique_ptr<browse::ImportTarget>> targets;
    targets.push_back(students::studentImport());
    targets.push_back(staff::staffImport());
    targets.push_back(grades::gradeImport());
    auto *w = new TsjdrForm;
    w->setTargets(std::move(targets));
    return w;
  });
  // The school's data brought over from the earlier release's database.
  add<TjbdrForm>();

  // What each granted function of the main window does.

  // - maintenance functions
  // Backup and restore start from the backup folder in the data folder,
  // which is made when it is missing.
  const auto showWithBackupFolder = [](auto *w) {
    const QString folder = ctx().backupFolder();
    QDir().mkpath(folder);
    w->Edit1->setText(QDir::toNativeSeparators(folder));
    dialogs::showModal(w);
  };
  setFunction(functionName(Function::sjbf),
              [=] { showWithBackupFolder(app::window<TbackupForm>()); });
  setFunction(functionName(Function::sjhf),
              [=] { showWithBackupFolder(app::window<TrestoreForm>()); });
  setFunction(functionName(Function::sjys), [] { dialogs::showModal(app::window<TsjysForm>()); });
  setFunction(functionName(Function::sjql), [] { dialogs::showModal(app::window<TsjqlForm>()); });
  setFunction(functionName(Function::sjdr), [] { app::window<TsjdrForm>()->run(); });
  setFunction(functionName(Function::jbdr), [] { app::window<TjbdrForm>()->run(); });

  // The login window is made now, while the database key is derived; the
  // others at their first reach or once the login window is on screen.
  first();

  // - staff, students, events and grades
}

// The number of edits that take the input method (a check for the table).
int inputMethodEditCount() {
  int n = 0;
  for (const QStringList &l : inputMethodEdits())
    n += int(l.size());
  return n;
}

} // namespace app
