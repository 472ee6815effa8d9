#include "students/xsjbxx.h"

#include "app/context.h"
#include "app/studentrecords.h"
#include "app/schoolmsDM.h"
#include "browse/controls.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/picture.h"
#include "students/lists.h"
#include "students/photo.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kTitle = u"提示信息"_s;
const QString kDuplicate = u"重复的学籍号！"_s;
} // namespace

TxsjbxxForm::TxsjbxxForm(QWidget *parent) : EntryWindow(students::studentList(), parent) {
  // The photo path is kept in its hidden field; the frame shows the picture.
  if (QWidget *path = control(u"Edit12"_s)) {
    path->hide();
    for (QLabel *l : Panel1->findChildren<QLabel *>())
      if (l->text() == u"照片："_s)
        l->hide();
  }
  Panel2 = new QFrame(Panel1);
  Panel2->setObjectName(u"Panel2"_s);
  Panel2->setFrameShape(QFrame::StyledPanel);
  Panel2->setFixedSize(120, 150);
  Panel2->setToolTip(u"点击右键对学生照片进行操作"_s);
  auto *frame = new QVBoxLayout(Panel2);
  frame->setContentsMargins(1, 1, 1, 1);
  Image1 = new QLabel(u"（学生照片）"_s, Panel2);
  Image1->setObjectName(u"Image1"_s);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setScaledContents(false);
  Image1->installEventFilter(this);
  // Tab reaches the photo after the fields, before "确定": there Enter or
  // Space does what a double click does and the menu key (or Shift+F10)
  // opens the photo menu.
  Image1->setFocusPolicy(Qt::TabFocus);
  Image1->setStyleSheet(u"QLabel#Image1:focus { border: 2px solid palette(highlight); }"_s);
  QWidget *before = BitBtn1->previousInFocusChain();
  while (before != this && !(before->focusPolicy() & Qt::TabFocus))
    before = before->previousInFocusChain();
  setTabOrder(before, Image1);
  frame->addWidget(Image1);
  m_grid->addWidget(Panel2, 0, m_grid->columnCount(), 6, 1, Qt::AlignTop);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(u"PopupMenu1"_s);
  QAction *n1 = PopupMenu1->addAction(u"选择照片"_s);
  n1->setObjectName(u"N1"_s);
  QAction *n2 = PopupMenu1->addAction(u"放大照片"_s);
  n2->setObjectName(u"N2"_s);
  QAction *n3 = PopupMenu1->addAction(u"清除照片"_s);
  n3->setObjectName(u"N3"_s);
  handle(n1, &QAction::triggered, [this] { N1Click(); });
  handle(n2, &QAction::triggered, [this] { N2Click(); });
  handle(n3, &QAction::triggered, [this] { N3Click(); });
}

void TxsjbxxForm::openForAdd() {
  fillPickLists();
  prepareAdd();
  addMode = true;
  m_numberOpen = true;
  edit(u"Edit1"_s)->setEnabled(true);
  dialogs::showModal(this);
}

// A student registered without a number gets one here, checked as a new
// student's; a number once given is never changed.
void TxsjbxxForm::openForModify(const db::Query &row) {
  fillPickLists();
  copyRow(row);
  addMode = false;
  m_numberOpen = row.field(u"学籍号"_s).toString().trimmed().isEmpty();
  edit(u"Edit1"_s)->setEnabled(m_numberOpen);
  dialogs::showModal(this);
}

void TxsjbxxForm::prepareAdd() {
  EntryWindow::prepareAdd();
  setPhoto({});
}

void TxsjbxxForm::copyRow(const db::Query &row) {
  EntryWindow::copyRow(row);
  setPhoto(row.field(u"照片"_s).toString());
}

// A path whose file is missing or no picture the loader takes shows no
// picture; the path stays all the same, so that saving does not lose it.
void TxsjbxxForm::setPhoto(const QString &path) {
  PhotoPath = path;
  browse::setControlText(control(u"Edit12"_s), path);
  QPixmap picture;
  if (!path.isEmpty())
    picture = QPixmap::fromImage(files::loadPicture(path));
  if (picture.isNull()) {
    Image1->setPixmap({});
    Image1->setText(u"（学生照片）"_s);
  } else {
    // Stretched over the frame's inside, which is fixed: the label has no
    // size of its own before the window is first laid out.
    const QSize inside =
        Panel2->contentsRect().marginsRemoved(Panel2->layout()->contentsMargins()).size();
    Image1->setPixmap(picture.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

void TxsjbxxForm::N1Click() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists())
    folder = QDir::homePath();
  const QString file = dialogs::provider().openFile(
      this, u"选择照片"_s, folder,
      u"图片 (*.bmp *.jpg *.jpeg *.png *.ico *.gif);;位图 (*.bmp);;JPEG (*.jpg *.jpeg);;所有文件 (*)"_s);
  if (file.isEmpty())
    return;
  // A file that is no picture, or one the loader cannot read whole or that
  // is too large, is refused; the photo stays as it was.
  QString why;
  if (files::loadPicture(file, &why).isNull()) {
    dialogs::error(this, why);
    return;
  }
  setPhoto(QFileInfo(file).absoluteFilePath());
}

void TxsjbxxForm::N2Click() {
  if (PhotoPath.isEmpty() || !QFileInfo::exists(PhotoPath)) {
    dialogs::message(this, u"该学生照片不存在！"_s, kTitle, dialogs::Icon::Warning);
    return;
  }
  app::window<TphotoForm>()->showPicture(PhotoPath);
}

void TxsjbxxForm::N3Click() { setPhoto({}); }

void TxsjbxxForm::Image1DblClick() {
  if (PhotoPath.isEmpty())
    N1Click();
  else
    N2Click();
}

bool TxsjbxxForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Image1) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
      PopupMenu1->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      app::guarded([this] { Image1DblClick(); });
      return true;
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
      PopupMenu1->popup(Image1->mapToGlobal(Image1->rect().center()));
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Space) &&
          !(key->modifiers() & ~Qt::KeypadModifier)) {
        app::guarded([this] { Image1DblClick(); });
        return true;
      }
    }
  }
  return EntryWindow::eventFilter(watched, event);
}

// The number as another student has it: letter case and blanks around it
// ignored, so "s001 " is the number "S001".
bool TxsjbxxForm::numberOnFile() const {
  db::Query q(app::dm().mainADOC, u"xjh"_s);
  q.setSQL(u"select count(*) from [学生档案] where upper(trim([学籍号]))=upper(:xjh)"_s);
  q.setParam(u"xjh"_s, edit(u"Edit1"_s)->text().trimmed());
  q.open();
  return q.field(0).toLongLong() > 0;
}

bool TxsjbxxForm::validate() {
  if (!m_numberOpen)
    return true;
  if (numberOnFile())
    return browse::refuse(this, u"Edit1"_s, kDuplicate);
  // The grades a deleted student left under the number would pass to this one.
  const QString taken = app::numberTakenByGrades(edit(u"Edit1"_s)->text().trimmed());
  return taken.isEmpty() || browse::refuse(this, u"Edit1"_s, taken);
}

// A change goes to the archive's current row by its own identity, never by
// the number, which students registered without one share.
void TxsjbxxForm::write(const Params &params) {
  if (addMode)
    return EntryWindow::write(params);
  db::Query *ds = list().bound();
  try {
    ds->edit();
    // Each field's value (the key that follows them is not one).
    for (const browse::Field &f : list().fields) {
      const auto given = std::find_if(params.begin(), params.end(),
                                      [&f](const auto &p) { return p.first == f.param; });
      if (given != params.end() && (m_numberOpen || f.column != u"学籍号"_s))
        ds->setField(f.column, given->second);
    }
    ds->post();
  } catch (...) {
    ds->cancel();
    ds->close();
    throw;
  }
  ds->close();
}

bool TxsjbxxForm::fieldValue(const browse::Field &field, QVariant &value) {
  if (field.column == u"照片"_s) {
    value = PhotoPath; // untrimmed, as chosen
    return true;
  }
  return EntryWindow::fieldValue(field, value);
}

// The unique index is the last guard (another office computer may have added
// the number since the check): its refusal, as either engine words it, reads
// as the check's.
bool TxsjbxxForm::reportFailure(const QString &engineMessage) {
  const bool guard = engineMessage.contains(u"unique"_s, Qt::CaseInsensitive) &&
                     engineMessage.contains(u"学籍号"_s);
  if (!m_numberOpen || !(guard || numberOnFile()))
    return false;
  browse::refuse(this, u"Edit1"_s, kDuplicate);
  return true;
}

void TxsjbxxForm::saved() {
  if (addMode)
    setPhoto({});
}
