/*
 * Declares the department report and binds it to the data module's department dataset, which the
 * base form reaches through boundDataset().
 */
#include "basic/bmdjreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

namespace {
report::ListReport declaration() {
  report::ListReport d;
  d.name = QStringLiteral("部门登记表");
  d.title = QStringLiteral("部 门 登 记 表");
  d.leftMargin = 10;
  d.rightMargin = 10;
  // Caption, field and width: the last caption is spaced out for print while its field is plain
  // 备注. The widths total 715.
  d.columns = {
      {QStringLiteral("部门编号"), QStringLiteral("部门编号"), 100},
      {QStringLiteral("部门名称"), QStringLiteral("部门名称"), 200},
      {QStringLiteral("人数"), QStringLiteral("人数"), 100},
      {QStringLiteral("备      注"), QStringLiteral("备注"), 315},
  };
  return d;
}
} // namespace

TbmdjreportForm::TbmdjreportForm(QWidget *parent)
    : TreportForm(QStringLiteral("部门登记表"), declaration(), parent) {}

db::Query *TbmdjreportForm::boundDataset() const { return app::dm().ADODS_bmdj; }
