/*
 * Declares the course report and binds it to the data module's course dataset, which the base form
 * reaches through boundDataset().
 */
#include "basic/kcdjreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

namespace {
report::ListReport declaration() {
  report::ListReport d;
  d.name = QStringLiteral("课程登记表");
  d.title = QStringLiteral("课 程 登 记 表");
  d.leftMargin = 20;
  d.rightMargin = 20;
  // The widths total 640, so with both margins of 20 the report takes up 680.
  d.columns = {
      {QStringLiteral("课程编号"), QStringLiteral("课程编号"), 100},
      {QStringLiteral("课程名称"), QStringLiteral("课程名称"), 190},
      {QStringLiteral("类型"), QStringLiteral("类型"), 100},
      {QStringLiteral("备      注"), QStringLiteral("备注"), 250},
  };
  return d;
}
} // namespace

TkcdjreportForm::TkcdjreportForm(QWidget *parent)
    : TreportForm(QStringLiteral("课程登记表"), declaration(), parent) {}

db::Query *TkcdjreportForm::boundDataset() const { return app::dm().ADODS_kcdj; }
