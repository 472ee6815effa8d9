/*
 * Declares the layout of the total ranking report, its title, page footer and six columns, and
 * hands it to TreportForm together with the dataset to print.
 */
#include "grades/zfmcreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

using namespace Qt::Literals::StringLiterals;

namespace {
report::ListReport declaration() {
  report::ListReport d;
  d.name = u"学生总分名次表"_s;
  d.title = u"学生总分名次表"_s;
  d.placeholders = {};
  d.footer = u"第 %1 页"_s;
  // Rank, total and average are set to the right so that their digits line up.
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  d.columns = {{u"名次"_s, u"名次"_s, 80, false, right},
               {u"学籍号"_s, u"学籍号"_s, 120},
               {u"姓名"_s, u"姓名"_s, 120},
               {u"所在班级"_s, u"所在班级"_s, 180},
               {u"总分"_s, u"总分"_s, 100, false, right},
               {u"平均分"_s, u"平均分"_s, 100, false, right}};
  return d;
}
} // namespace

TzfmcreportForm::TzfmcreportForm(QWidget *parent)
    : TreportForm(u"学生总分名次表"_s, declaration(), &TschoolmsDMForm::ADODS_zfmc, parent) {}
