/*
 * Prints the rows of ADODS_bjgmd in three columns and puts captions before the three values under
 * the title. TbjgmdForm::prepareReport fills those values through setLabel, which has to happen
 * before layout runs.
 */
#include "grades/bjgmdreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradereport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

report::ListReport declaration() {
  report::ListReport d;
  d.name = u"不及格名单"_s;
  d.title = u"不 及 格 名 单"_s;
  d.titleHeight = 90;
  d.titlePoints = 18;
  // prepareReport uses these same names, and the captions in layout follow this order: class,
  // period, exam type.
  d.placeholders = {u"QRLabel3"_s, u"QRLabel5"_s, u"QRLabel7"_s};
  d.columns = {{u"科  目"_s, u"科目"_s, 230},
               {u"不及格名单"_s, u"不及格名单"_s, 230},
               {u"成  绩"_s, u"成绩"_s, 230, false, Qt::AlignRight | Qt::AlignVCenter}};
  return d;
}

} // namespace

TbjgmdreportForm::TbjgmdreportForm(QWidget *parent)
    : TreportForm(u"不及格名单"_s, declaration(), &TschoolmsDMForm::ADODS_bjgmd, parent) {}

report::Report TbjgmdreportForm::layout(QPageLayout::Orientation orientation) const {
  report::Report r = TreportForm::layout(orientation);
  grades::captionValueLabels(r, QuickRep1.placeholders,
                             {u"班级名称："_s, u"时间段："_s, u"考试类型："_s});
  return r;
}
