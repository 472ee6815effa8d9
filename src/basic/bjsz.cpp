/*
 * Describes two grids for the base window, their datasets named by member pointers into the data
 * module.
 */
#include "basic/bjsz.h"

TbjszForm::TbjszForm(QWidget *parent)
    : SettingWindow(QStringLiteral(u"班级信息设置"), QSize(257, 311),
                    {{QStringLiteral(u"类别"), "DBGrid1", "DS_lb", &TschoolmsDMForm::ADODS_lb},
                     {QStringLiteral(u"系组"), "DBGrid2", "DS_xz", &TschoolmsDMForm::ADODS_xz}},
                    {"BitBtn1", "BitBtn2", "BitBtn3"}, 180, parent) {}
