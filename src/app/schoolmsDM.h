#pragma once
// The data module: the one connection of the program and every dataset and
// query, each with its fixed statement; the lists' datasets are made from
// the function table (app/functions.h), where a new list's dataset is stated
// and found by its name (dataset()). Windows bind their grids and reports
// to these datasets; no window owns one. A window that only reads rows for
// its own work (a look-up, the rows a computation walks) reads them on a
// cursor of its own with the statement declared here (app/ownedcursor.h).
// ADOQ_change runs every write with a new statement each time; ADODS_list
// fills every choice list.
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QList>
#include <QObject>

class QComboBox;

class TschoolmsDMForm : public QObject {
  Q_OBJECT
public:
  explicit TschoolmsDMForm(QObject *parent = nullptr);

  db::Connection *mainADOC;
  db::Query *ADOQ_change;
  db::Query *ADODS_list;
  db::Query *ADODS_gzqx;
  db::Query *ADOQ_findsamery;
  db::Query *ADODS_gzry;
  db::Query *ADOQ_czqx;
  db::Query *ADOQ_findkey;
  db::Query *ADOQ_findgzqx;
  db::Query *ADODS_bjdj;
  db::Query *ADODS_lb;
  db::Query *ADODS_xz;
  db::Query *ADODS_kcdj;
  db::Query *ADODS_kcmc;
  db::Query *ADODS_ssdj;
  db::Query *ADODS_bmdj;
  db::Query *ADODS_kqlx;
  db::Query *ADODS_kslx;
  db::Query *ADODS_sjd;
  db::Query *ADODS_ygda;
  db::Query *ADODS_xsda;
  db::Query *ADODS_listxsda;
  db::Query *ADOQ_xsdaxx;
  db::Query *ADOQ_xsdabj;
  db::Query *ADOQ_xsmd;
  db::Query *ADODS_ygbd;
  db::Query *ADODS_xsbd;
  db::Query *ADODS_ygkq;
  db::Query *ADODS_xskq;
  db::Query *ADODS_ygpx;
  db::Query *ADODS_xstj;
  db::Query *ADODS_rkgl;
  db::Query *ADODS_ygjc;
  db::Query *ADODS_xsjc;
  db::Query *ADODS_xsbm;
  db::Query *ADODS_zcfy;
  db::Query *ADODS_tmpxscj;
  db::Query *ADOQ_findxsxxcj;
  db::Query *ADOQ_xscjxx;
  db::Query *ADODS_fzsz;
  db::Query *ADOQ_findfz;
  db::Query *ADODS_cjtj;
  db::Query *ADOQ_cjtjxx;
  db::Query *ADODS_bjgmd;
  db::Query *ADOQ_findxscj;
  db::Query *ADODS_bjmc1;
  db::Query *ADODS_bjmc2;
  db::Query *ADODS_xzbj;
  db::Query *ADODS_dkmc;
  db::Query *ADODS_zfmc;
  db::Query *ADODS_tmpdkmc;
  db::Query *ADODS_tmpzfmc;
  db::Query *ADOQ_xsmdkm;
  db::Query *ADOQ_findxjhcj;
  db::Query *ADOQ_cjtzd;
  db::Query *ADODS_tzdmd;

  // Every dataset and query above (ADOQ_change and ADODS_list included).
  const QList<db::Query *> &datasets() const { return m_datasets; }
  // The dataset of that name, the list of a function added since included;
  // nullptr when there is none.
  db::Query *dataset(const QString &name);

  // Runs a write through ADOQ_change: a new statement, its parameters set by
  // name, executed. Returns the number of rows changed.
  int change(const QString &sql, const QList<std::pair<QString, QVariant>> &params = {});
  // Fills a choice list through ADODS_list: emptied, then the first column of
  // every row of the statement in row order.
  void fillList(QComboBox *list, const QString &sql);
  QStringList listValues(const QString &sql);

private:
  db::Query *make(const QString &name, const QString &sql);
  QList<db::Query *> m_datasets;
};
