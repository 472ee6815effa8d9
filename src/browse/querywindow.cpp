#include "browse/querywindow.h"

#include "app/context.h"
#include "browse/kinds.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/dialogs/progress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace browse {

QueryWindow::QueryWindow(ListTable &l, QWidget *parent)
    : ListWindow(l, l.queryCaption, l.querySize, parent) {
  QList<const Criterion *> order;
  QList<int> rows;
  int next = 0;
  for (const Criterion &c : l.criteria) {
    const int row = c.row >= 0 ? c.row : next;
    next = std::max(next, row + 1);
    order << &c;
    rows << row;
  }
  QList<int> index(order.size());
  std::iota(index.begin(), index.end(), 0);
  std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
    return rows[a] != rows[b] ? rows[a] < rows[b] : order[a]->pair < order[b]->pair;
  });
  for (int i : index) {
    const Criterion &c = *order[i];
    auto *box = new QCheckBox(c.caption, Panel1);
    box->setObjectName(c.check);
    place(rows[i], c.pair, 1, box, c.behaviour().create(Panel1, c));
  }
  // The pair of the full kind, at the bottom left.
  QCheckBox *fuzzy = nullptr, *strict = nullptr;
  if (!l.fuzzyCheck.isEmpty()) {
    auto *pairRow = new QHBoxLayout;
    fuzzy = new QCheckBox(QStringLiteral(u"模糊查询"), this);
    fuzzy->setObjectName(l.fuzzyCheck);
    strict = new QCheckBox(QStringLiteral(u"严格查询"), this);
    strict->setObjectName(l.strictCheck);
    pairRow->addWidget(fuzzy);
    pairRow->addWidget(strict);
    pairRow->addStretch();
    m_layout->insertLayout(m_layout->count() - 1, pairRow);
  }
  for (const Criterion &c : l.criteria)
    c.behaviour().tickOnChange(this, c, check(c.check));
  // Pressing one of the pair clears the other; the click then toggles it.
  if (fuzzy && strict) {
    connect(fuzzy, &QCheckBox::pressed, strict, [strict] { strict->setChecked(false); });
    connect(strict, &QCheckBox::pressed, fuzzy, [fuzzy] { fuzzy->setChecked(false); });
  }
  finish();
}

void QueryWindow::reset() {
  for (const Criterion &c : list().criteria) {
    c.behaviour().reset(this, c);
    check(c.check)->setChecked(false);
  }
  if (QCheckBox *fuzzy = check(list().fuzzyCheck))
    fuzzy->setChecked(true);
  if (QCheckBox *strict = check(list().strictCheck))
    strict->setChecked(false);
  // What the operator types goes into the first criterion.
  if (!list().criteria.isEmpty())
    if (QWidget *first = control(list().criteria.first().control))
      first->setFocus();
}

bool QueryWindow::buildFilter(db::Filter &filter) {
  const QCheckBox *fuzzyBox = check(list().fuzzyCheck);
  const bool fuzzy = fuzzyBox && fuzzyBox->isChecked();
  QList<db::Condition> conditions;
  for (const Criterion &c : list().criteria)
    if (check(c.check)->isChecked() && !c.behaviour().condition(this, c, fuzzy, conditions))
      return false;
  filter = db::Filter::of(std::move(conditions));
  return true;
}

void QueryWindow::BitBtn1Click() {
  // The filter is built first: a bad date or number changes nothing.
  db::Filter filter;
  if (!buildFilter(filter))
    return;
  db::Query *ds = list().bound();
  const bool full = list().queryKind == QueryKind::Full;
  // Should the engine still refuse the filter, the list shows again as it
  // was before the engine's message; the window stays for a correction.
  const db::Filter before = ds->filterConditions();
  const bool wasFiltered = ds->filtered(), wasOpen = ds->isOpen();
  const auto apply = [&](const db::Filter &f, bool on, bool reopen) {
    if (full)
      ds->close();
    ds->setFiltered(false);
    ds->setFilter(f);
    ds->setFiltered(on);
    if (full && reopen) {
      ds->open();
      list().setUpShownGrid();
    }
  };
  // A full query reads the list's rows again: on a large list that takes a
  // while, so it shows its progress, its share against the rows the list
  // held the last time it held them all (a narrower query ends early).
  dialogs::Progress progress(this, windowTitle());
  const qint64 expected = ds->everyRowCount();
  if (full) {
    progress.setStage(QStringLiteral("正在读取记录……"), expected);
    ds->setReadProgress([&progress, expected](qint64 read) {
      progress.advance(expected > 0 ? std::min(read, expected - 1) : read);
    });
  }
  const auto quiet = qScopeGuard([ds] { ds->setReadProgress({}); });
  try {
    apply(filter, !filter.isEmpty(), true);
  } catch (const db::Error &) {
    progress.finish();
    apply(before, wasFiltered, wasOpen);
    throw;
  }
  progress.finish();
  close();
}

} // namespace browse
