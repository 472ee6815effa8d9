// Shots of the student file filled from the demo school: the archive window,
// the basic-information window of a student with a photo (a picture drawn
// here), the detail query, the batch operations, and the one-page-a-student
// report.
#include "listshots.h"
#include "shots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "students/plcz.h"
#include "students/xsdacx.h"
#include "students/xsdareport.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// A passport-style picture: a head and shoulders on a blue ground.
QString drawPhoto(const QString &folder) {
  QImage img(240, 300, QImage::Format_RGB32);
  img.fill(QColor(90, 140, 210));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 60));
  p.drawEllipse(QRectF(30, 200, 180, 200));
  p.setBrush(QColor(240, 200, 170));
  p.drawEllipse(QRectF(70, 60, 100, 130));
  p.setBrush(QColor(30, 30, 30));
  p.drawChord(QRectF(66, 52, 108, 90), 0, 180 * 16);
  p.end();
  const QString path = folder + u"student_photo.png"_s;
  img.save(path);
  return path;
}

} // namespace

SCHOOLMS_SHOT(students, 40) {
  auto *archive = app::window<TxsdaxxForm>();
  archive->prepare();
  archive->resize(1000, 600);
  shots::grab(session, archive, u"students_archive"_s);

  // The first student, with a photo.
  db::Query *ds = app::dm().ADODS_xsda;
  ds->first();
  auto *entry = app::window<TxsjbxxForm>();
  entry->fillPickLists();
  entry->copyRow(*ds);
  entry->setPhoto(drawPhoto(session.outFolder));
  shots::grab(session, entry, u"students_entry"_s);

  auto *query = app::window<TxsdacxForm>();
  query->reset();
  if (auto *klass = query->findChild<QCheckBox *>(u"CheckBox17"_s))
    klass->setChecked(true);
  if (auto *box = query->findChild<widgets::ComboBox *>(u"ComboBox6"_s))
    box->setEditText(ds->field(u"所在班级"_s).toString());
  shots::grab(session, query, u"students_query"_s);

  auto *batch = app::window<TplczForm>();
  batch->prepare();
  shots::grab(session, batch, u"students_batch"_s);

  // The report over the archive's rows, before the archive closes.
  shots::writeReport(session, app::window<TxsdareportForm>(), u"report_xsda"_s);
  archive->hide();
  ds->setFiltered(false);
  ds->close();
}
