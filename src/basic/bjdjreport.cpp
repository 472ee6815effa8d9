/*
 * Declares the class report as data and ties it to the class dataset of the data module. The base
 * form receives the finished declaration and gets the rows through boundDataset().
 */
#include "basic/bjdjreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

namespace {
report::ListReport declaration() {
  report::ListReport d;
  d.name = QStringLiteral("班级登记报表");
  d.title = QStringLiteral("班 级 登 记 表");
  d.leftMargin = 10;
  d.rightMargin = 10;
  // Each column is caption, field, width; the widths add up to 715.
  d.columns = {
      {QStringLiteral("班级编号"), QStringLiteral("班级编号"), 80},
      {QStringLiteral("班级名称"), QStringLiteral("班级名称"), 120},
      {QStringLiteral("年段"), QStringLiteral("年段"), 80},
      {QStringLiteral("班主任"), QStringLiteral("班主任"), 80},
      {QStringLiteral("类别"), QStringLiteral("类别"), 130},
      {QStringLiteral("班级人数"), QStringLiteral("班级人数"), 85},
      {QStringLiteral("系组"), QStringLiteral("系组"), 140},
  };
  return d;
}
} // namespace

TbjdjreportForm::TbjdjreportForm(QWidget *parent)
    : TreportForm(QStringLiteral("班级登记报表"), declaration(), parent) {}

// The dataset stays the data module's; only a pointer is handed out.
db::Query *TbjdjreportForm::boundDataset() const { return app::dm().ADODS_bjdj; }
