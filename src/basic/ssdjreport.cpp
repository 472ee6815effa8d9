/*
 * Declares the dormitory report and binds it to the data module's dormitory dataset, which the
 * base form reaches through boundDataset().
 */
#include "basic/ssdjreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

namespace {
report::ListReport declaration() {
  report::ListReport d;
  d.name = QStringLiteral("宿舍登记表");
  d.title = QStringLiteral("宿 舍 登 记 表");
  d.leftMargin = 10;
  d.rightMargin = 10;
  // Caption, field and width: 150, 150, 100 and 315 total 715. Only the last caption differs from
  // its field, by its spacing.
  d.columns = {
      {QStringLiteral("宿舍号"), QStringLiteral("宿舍号"), 150},
      {QStringLiteral("宿舍电话"), QStringLiteral("宿舍电话"), 150},
      {QStringLiteral("人数"), QStringLiteral("人数"), 100},
      {QStringLiteral("备      注"), QStringLiteral("备注"), 315},
  };
  return d;
}
} // namespace

TssdjreportForm::TssdjreportForm(QWidget *parent)
    : TreportForm(QStringLiteral("宿舍登记表"), declaration(), parent) {}

db::Query *TssdjreportForm::boundDataset() const { return app::dm().ADODS_ssdj; }
