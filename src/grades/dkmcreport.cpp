/*
 * Declares a five-column list over the ADODS_dkmc dataset and rewrites its title while the report
 * is laid out. The base class receives the declaration once, in the constructor, whereas
 * setSubject only stores a title, so it has to be called before the layout that should show it.
 */
#include "grades/dkmcreport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kTitle = u"学生单科〔〕名次表"_s;

report::ListReport declaration() {
  report::ListReport d;
  d.name = u"学生单科名次表"_s;
  d.title = kTitle;
  d.placeholders = {};
  d.footer = u"第 %1 页"_s;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  d.columns = {{u"名次"_s, u"名次"_s, 100, false, right},
               {u"学籍号"_s, u"学籍号"_s, 140},
               {u"姓  名"_s, u"姓名"_s, 140},
               {u"所在班级"_s, u"所在班级"_s, 200},
               {u"分数"_s, u"分数"_s, 110, false, right}};
  return d;
}
} // namespace

TdkmcreportForm::TdkmcreportForm(QWidget *parent)
    : TreportForm(u"学生单科名次表"_s, declaration(), &TschoolmsDMForm::ADODS_dkmc, parent),
      m_title(kTitle) {}

void TdkmcreportForm::setSubject(const QString &subject) {
  m_title = u"学生单科〔"_s + subject + u"〕名次表"_s;
}

report::Report TdkmcreportForm::layout(QPageLayout::Orientation orientation) const {
  report::Report r = TreportForm::layout(orientation);
  // The title label is recognised by its text, so only a label still equal to the declared title
  // is replaced.
  if (report::Band *title = r.band(report::Band::Kind::Title))
    for (report::Element &e : title->elements)
      if (e.kind == report::Element::Kind::Label && e.text == QuickRep1.title)
        e.text = m_title;
  return r;
}
