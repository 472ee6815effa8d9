/*
 * Describes three grids, for attendance types, exam types and time periods. The button names are
 * deliberately listed as 1, 3, 2.
 */
#include "basic/qtdj.h"

TqtdjForm::TqtdjForm(QWidget *parent)
    : SettingWindow(
          QStringLiteral(u"其它信息设置"), QSize(272, 312),
          {{QStringLiteral(u"考勤类型"), "DBGrid1", "DS_kqlx", &TschoolmsDMForm::ADODS_kqlx},
           {QStringLiteral(u"考试类型"), "DBGrid2", "DS_kslx", &TschoolmsDMForm::ADODS_kslx},
           {QStringLiteral(u"时间段"), "DBGrid3", "DS_sjd", &TschoolmsDMForm::ADODS_sjd}},
          {"BitBtn1", "BitBtn3", "BitBtn2"}, 200, parent) {}
