/*
 * Keeps the rows of a select in memory as a dataset with a cursor, an edit buffer, a filter and a
 * sort order, and writes changes back through the connection's engine. A read fills m_rows;
 * m_visible then lists the indices of the rows that pass the filter, in sorted order, and m_cursor
 * is a position in m_visible. Edits collect in m_buffer until post encodes them into the row,
 * which is written at once or, in batch mode, held for updateBatch. Deleted rows keep their slot
 * in m_rows, because m_visible and m_editRow refer to rows by index.
 */
#include "platform/db/query.h"

#include "platform/db/transaction.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace db {

Query::Query(Connection *connection, const QString &name, QObject *parent)
    : QObject(parent), m_conn(connection) {
  setObjectName(name);
  if (m_conn)
    m_conn->attach(this);
}

Query::~Query() {
  if (m_conn)
    m_conn->detach(this);
}

// Parameters, sort column and known fields belong to the old statement and go with it; the filter
// stays. Stale known fields would let read push a filter for columns the new statement may not
// have.
void Query::setSQL(const QString &sql) {
  close();
  m_sql = sql;
  m_params.clear();
  m_sortColumn = -1;
  m_knownFields.clear();
}

// The leading colon is optional, so ":id" and "id" set the same parameter, and setting it again
// replaces the value.
void Query::setParam(const QString &name, const QVariant &value) {
  const QStringView key = name.startsWith(u':') ? QStringView(name).mid(1) : QStringView(name);
  for (Param &p : m_params) {
    if (p.name == key) {
      p.value = value;
      return;
    }
  }
  m_params.push_back({key.toString(), value});
}

QVariant Query::param(const QString &name) const {
  const QVariant *v = findParam(m_params, name);
  return v ? *v : QVariant();
}
void Query::clearParams() { m_params.clear(); }

int Query::execSQL() {
  if (!m_conn || !m_conn->isOpen())
    throw Error(QStringLiteral("Connection is not open"));
  // Closing discards an unposted edit and pending batch changes without writing them.
  close();
  return m_conn->engine().run(m_sql, m_params);
}

void Query::open() {
  if (isOpen())
    return;
  if (!m_conn || !m_conn->isOpen())
    throw Error(QStringLiteral("Connection is not open"));
  read(true);
  // Set before the signals of showFromFirst go out, since a listener that reads values from an
  // inactive dataset gets nothing.
  m_state = State::Browse;
  m_pendingDeletes.clear();
  showFromFirst();
}

// Replaces the rows and fields only, leaving state, cursor and visible rows to the caller. The
// members change after the select has returned, so a failed read keeps the old rows. With narrow
// false the filter stays out of the statement.
void Query::read(bool narrow) {
  // The filter's part is added to a select of every column of one table
  // (with nothing after the table but an order), whose fields are known from
  // a read before; in batch mode every row is read, so that turning the
  // filter off never drops a pending change.
  QString sql = m_sql;
  Params params = m_params;
  PushedFilter pushed;
  SingleTableSelect single;
  static const QRegularExpression ordered(QStringLiteral(R"(^\s*(order\s+by\b.*)?$)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
  // The first open after setSQL reads all rows, because no fields are known yet; m_knownFields
  // outlives close, so a later read can narrow.
  if (narrow && m_filtered && !m_filter.isEmpty() && !m_batch && !m_knownFields.isEmpty() &&
      singleTableSelect(m_sql, single) && single.columns.trimmed() == u'*' &&
      ordered.match(single.rest).hasMatch())
    pushed = pushFilter(m_filter, m_knownFields);
  if (!pushed.where.isEmpty()) {
    // The conditions go between the table and its order: "select * from [t] order by a" becomes
    // "select * from [t] where ... order by a".
    sql = QStringLiteral("select * from ") + bracket(single.table) + QStringLiteral(" where ") +
          pushed.where + u' ' + single.rest.trimmed();
    params += pushed.params;
  }
  ReadResult result;
  Engine &engine = m_conn->engine();
  result.onRows = m_readProgress;
  std::optional<Connection::Reading> reading;
  if (m_readProgress)
    reading.emplace(*m_conn);
  engine.select(sql, params, result);
  m_table = std::move(result.table);
  m_hasRowid = result.hasRowid;
  m_fields = std::move(result.fields);
  m_rows = std::move(result.rows);
  m_knownFields = m_fields;
  m_pushed = std::move(pushed.conditions);
  // A narrowed read leaves the count of the last full one.
  if (m_pushed.isEmpty())
    m_everyRowCount = qint64(m_rows.size());
}

void Query::reread(bool narrow) {
  // Must come before the read: m_editRow is an index into the rows about to be replaced.
  leaveEditing();
  read(narrow);
  m_buffer.clear();
  m_editRow = -1;
  m_pendingDeletes.clear();
  showFromFirst();
}

void Query::showFromFirst() {
  rebuildVisible();
  m_cursor = m_visible.isEmpty() ? -1 : 0;
  m_atEnd = m_visible.isEmpty();
  m_atStart = true;
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

void Query::setBatchMode(bool on) {
  m_batch = on;
  // Pending changes live in the rows held, so those must be every row.
  if (on && isOpen() && !holdsEveryRow())
    reread(false);
}

void Query::closeQuietly() {
  if (m_state == State::Inactive)
    return;
  m_state = State::Inactive;
  std::vector<Row>().swap(m_rows); // a closed dataset holds no room for rows
  m_pushed.clear();
  m_visible.clear();
  m_fields.clear();
  m_buffer.clear();
  m_editRow = -1;
  m_cursor = -1;
  m_pendingDeletes.clear();
  Q_EMIT rowsReset();
}

void Query::close() { closeQuietly(); }

// --- navigation -----------------------------------------------------------

void Query::leaveEditing() {
  // Moving the cursor passes through here, so leaving a changed row posts it. When post throws,
  // the move does not happen and the row stays in editing.
  if (m_state != State::Edit && m_state != State::Insert)
    return;
  // A row left without a single field set is not written: a new row the
  // operator never typed into is dropped, an untouched edit is dropped too.
  if (!m_modified)
    cancel();
  else
    post();
}

void Query::setCursor(int row) {
  leaveEditing();
  // Checked after leaveEditing, which may have removed an untouched new row. With three rows and
  // such a fourth, last() asks for position 3, the row goes, and the cursor lands on 2.
  if (row >= m_visible.size())
    row = int(m_visible.size()) - 1;
  m_cursor = row;
  Q_EMIT currentChanged(row);
}

void Query::first() {
  if (!isOpen())
    return;
  setCursor(m_visible.isEmpty() ? -1 : 0);
  m_atEnd = m_visible.isEmpty();
  m_atStart = true;
}

void Query::last() {
  if (!isOpen())
    return;
  setCursor(int(m_visible.size()) - 1);
  m_atEnd = m_visible.isEmpty();
  m_atStart = m_visible.isEmpty();
}

// The end is reached by stepping past the last row, not by arriving on it, so a loop until eof()
// also handles the last row. With three rows the third call leaves the cursor on 2 and sets
// m_atEnd.
void Query::next() {
  if (!isOpen())
    return;
  if (m_cursor + 1 < m_visible.size()) {
    setCursor(m_cursor + 1);
    m_atStart = false;
  } else {
    leaveEditing();
    m_atEnd = true;
  }
}

void Query::prior() {
  if (!isOpen())
    return;
  if (m_cursor > 0) {
    setCursor(m_cursor - 1);
    m_atEnd = false;
  } else {
    m_atStart = true;
  }
}

bool Query::eof() const { return !isOpen() || m_visible.isEmpty() || m_atEnd; }
bool Query::bof() const { return !isOpen() || m_visible.isEmpty() || m_atStart; }
int Query::recordCount() const { return isOpen() ? int(m_visible.size()) : 0; }

void Query::setRecNo(int row) {
  // Choosing the current row again does nothing, so an open edit on it goes on.
  if (!isOpen() || row < 0 || row >= m_visible.size() || row == m_cursor)
    return;
  setCursor(row);
  m_atEnd = false;
  m_atStart = row == 0;
}

// --- reading ----------------------------------------------------------------

int Query::fieldIndex(const QString &name) const {
  // When a select yields the same name twice, the first column wins.
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QVariant Query::field(int index) const {
  if (!isOpen() || index < 0 || index >= m_fields.size())
    throw Error(QStringLiteral("Field index %1 out of range").arg(index));
  // During an edit or insert the unposted values are read, not the stored ones.
  if (m_editRow >= 0 || m_state == State::Insert)
    return m_buffer.value(index);
  if (m_cursor < 0)
    return {};
  return decode(m_rows[size_t(m_visible[m_cursor])], index);
}

QVariant Query::field(const QString &name) const {
  const int i = fieldIndex(name);
  if (i < 0)
    throw Error(QStringLiteral("%1: field '%2' not found").arg(objectName(), name));
  return field(i);
}

QVariant Query::value(int row, int column) const {
  if (!isOpen() || row < 0 || row >= m_visible.size() || column < 0 || column >= m_fields.size())
    return {};
  if (row == m_cursor && (m_editRow >= 0 || m_state == State::Insert))
    return m_buffer.value(column);
  return decode(m_rows[size_t(m_visible[row])], column);
}

// Takes a stored integer or real straight from the cell, without building a QVariant; other forms
// and the row being edited go through value(). The content of out counts only when the result is
// true.
bool Query::number(int row, int column, double &out) const {
  if (!isOpen() || row < 0 || row >= m_visible.size() || column < 0 || column >= m_fields.size())
    return false;
  if (!(row == m_cursor && (m_editRow >= 0 || m_state == State::Insert))) {
    const Cell c = cellAt(m_rows[size_t(m_visible[row])].data, column);
    if (c.tag == TagNull)
      return false;
    if (c.tag == TagReal || c.tag == TagInt) {
      out = c.tag == TagReal ? c.real : double(c.integer);
      return true;
    }
  }
  const QVariant v = value(row, column);
  out = v.toDouble();
  return !v.isNull();
}

// --- changes ----------------------------------------------------------------

void Query::requireRow(const char *what) const {
  if (!isOpen())
    throw Error(
        QStringLiteral("%1: cannot %2 a closed dataset").arg(objectName(), QLatin1String(what)));
  if (m_cursor < 0)
    throw Error(QStringLiteral("%1: cannot %2, the dataset is empty")
                    .arg(objectName(), QLatin1String(what)));
}

void Query::requireWritable(const char *what) const {
  if (!isOpen())
    throw Error(
        QStringLiteral("%1: cannot %2 a closed dataset").arg(objectName(), QLatin1String(what)));
  // Without a row identity the engine could not tell which stored row to change.
  if (!m_hasRowid)
    throw Error(QStringLiteral("%1: the dataset cannot be changed").arg(objectName()));
}

void Query::edit() {
  if (m_state == State::Edit || m_state == State::Insert)
    return;
  requireWritable("edit");
  requireRow("edit");
  // An index into m_rows, not a position in m_visible. The row itself stays untouched until post,
  // so cancel has nothing to restore.
  m_editRow = m_visible[m_cursor];
  m_buffer.resize(m_fields.size());
  for (int i = 0; i < m_fields.size(); ++i)
    m_buffer[i] = decode(m_rows[size_t(m_editRow)], i);
  m_state = State::Edit;
  m_modified = false;
}

void Query::append() {
  requireWritable("append to");
  // Settles the earlier edit first, as post and cancel work on the m_editRow and m_cursor that are
  // about to change.
  leaveEditing();
  Row row;
  row.status = Row::Status::Inserted;
  row.data = encodeNulls(int(m_fields.size()));
  m_rows.push_back(std::move(row));
  m_editRow = int(m_rows.size()) - 1;
  // The new row stands last whatever the sort order, and the filter does not test it until the
  // visible rows are next rebuilt.
  m_visible.push_back(m_editRow);
  m_buffer = QVector<QVariant>(m_fields.size());
  m_state = State::Insert;
  m_modified = false;
  m_cursor = int(m_visible.size()) - 1;
  m_atEnd = false;
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

void Query::setField(int index, const QVariant &value) {
  if (index < 0 || index >= m_fields.size())
    throw Error(QStringLiteral("Field index %1 out of range").arg(index));
  // Setting a field while browsing starts the edit by itself. A closed dataset has no fields, so
  // the range check above already refuses it.
  if (m_state == State::Browse)
    edit();
  m_buffer[index] = value;
  m_modified = true;
  Q_EMIT rowChanged(m_cursor);
}

void Query::setField(const QString &name, const QVariant &value) {
  const int i = fieldIndex(name);
  if (i < 0)
    throw Error(QStringLiteral("%1: field '%2' not found").arg(objectName(), name));
  setField(i, value);
}

void Query::writeRow(int rowIndex) {
  Row &row = m_rows[size_t(rowIndex)];
  // The row is passed by reference, so the engine can put the key and version of the written row
  // into it.
  if (row.status == Row::Status::Inserted)
    m_conn->engine().insertRow(m_table, m_fields, row);
  else
    m_conn->engine().updateRow(m_table, m_fields, row);
}

void Query::post() {
  if (m_state != State::Edit && m_state != State::Insert)
    return;
  Row &row = m_rows[size_t(m_editRow)];
  // The engine writes from the row, so the new values must go in before the write is known to
  // succeed. If it fails, this copy brings back data, key, version and status, while buffer and
  // state remain for another post or a cancel.
  const Row before = row;
  row.data = encodeValues(m_buffer);
  if (!m_batch) {
    try {
      writeRow(m_editRow);
    } catch (...) {
      m_rows[size_t(m_editRow)] = before;
      throw;
    }
    m_rows[size_t(m_editRow)].status = Row::Status::Clean;
  } else if (row.status == Row::Status::Clean) {
    // An inserted row keeps its status, so updateBatch still inserts it instead of updating a row
    // the database does not have.
    row.status = Row::Status::Modified;
  }
  // The row keeps its place even if its new values no longer fit the filter or the order; both are
  // applied at the next rebuild.
  m_state = State::Browse;
  m_modified = false;
  m_editRow = -1;
  m_buffer.clear();
  Q_EMIT rowChanged(m_cursor);
}

void Query::cancel() {
  if (m_state == State::Insert) {
    // Erasing the slot would shift the indices in m_visible.
    m_rows[size_t(m_editRow)].drop();
    m_visible.removeAt(m_cursor);
    m_cursor = qMin(m_cursor, int(m_visible.size()) - 1);
    m_state = State::Browse;
    m_modified = false;
    m_editRow = -1;
    m_buffer.clear();
    Q_EMIT rowsReset();
    Q_EMIT currentChanged(m_cursor);
    return;
  }
  if (m_state == State::Edit) {
    m_state = State::Browse;
    m_modified = false;
    m_editRow = -1;
    m_buffer.clear();
    Q_EMIT rowChanged(m_cursor);
  }
}

void Query::deleteRecord() {
  if (m_state == State::Insert) {
    cancel();
    return;
  }
  requireWritable("delete from");
  requireRow("delete from");
  if (m_state == State::Edit)
    cancel();
  const int index = m_visible[m_cursor];
  Row &row = m_rows[size_t(index)];
  if (!m_batch) {
    // Runs before anything local changes: if the engine refuses, for instance because another seat
    // changed the row, the exception leaves the row in view.
    m_conn->engine().deleteRow(m_table, row);
  } else if (row.status != Row::Status::Inserted) {
    // Key and version are enough to delete the row later, so its values are let go. A row inserted
    // in this batch was never stored and needs no entry.
    Row gone = row;
    gone.data = RowData();
    m_pendingDeletes.push_back(std::move(gone));
  }
  m_rows[size_t(index)].drop();
  m_visible.removeAt(m_cursor);
  // The position now holds the following row; only after deleting the last one does the cursor
  // step back, to -1 when none is left.
  if (m_cursor >= m_visible.size())
    m_cursor = int(m_visible.size()) - 1;
  m_atEnd = m_visible.isEmpty();
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

bool Query::hasPendingUpdates() const {
  // An open edit counts as pending even before a field is set.
  if (!m_pendingDeletes.empty() || m_state == State::Edit || m_state == State::Insert)
    return true;
  for (const auto &r : m_rows)
    if (!r.deleted && r.status != Row::Status::Clean)
      return true;
  return false;
}

void Query::updateBatch() {
  if (!isOpen())
    return;
  leaveEditing();
  Transaction t(*m_conn);
  // Deletions go first, so that a new or changed row can take a unique value that a deleted one
  // held.
  for (const Row &gone : m_pendingDeletes)
    m_conn->engine().deleteRow(m_table, gone);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (!m_rows[i].deleted && m_rows[i].status != Row::Status::Clean)
      writeRow(int(i));
  }
  t.commit();
  // Marks and deletions are cleared only after the commit has returned, so a failed batch stays
  // pending.
  m_pendingDeletes.clear();
  for (auto &r : m_rows)
    if (!r.deleted)
      r.status = Row::Status::Clean;
}

void Query::cancelBatch() {
  if (!isOpen())
    return;
  // Pending changes are undone by reading the rows again, which also puts the cursor on the first
  // row.
  close();
  open();
}

// --- filters ----------------------------------------------------------------

void Query::setFilter(const QString &text) { setFilter(Filter::parse(text)); }

void Query::setFilter(const Filter &filter) {
  m_filter = filter;
  if (m_filtered && isOpen()) {
    // Rows read under pushed conditions serve only a filter that stays within them: those held for
    // a = 1 also do for a = 1 and b = 2, but a = 2 needs a new read.
    if (!coversFilter(m_pushed, m_filter)) {
      reread(true);
      return;
    }
    showFromFirst();
  }
}

void Query::setFiltered(bool on) {
  if (on == m_filtered)
    return;
  m_filtered = on;
  if (isOpen()) {
    // Turning the filter on narrows the rows in memory; turning it off needs a read if the server
    // had left rows out.
    if (!on && !holdsEveryRow()) {
      reread(false);
      return;
    }
    leaveEditing();
    showFromFirst();
  }
}

void Query::rebuildVisible() {
  m_visible.clear();
  m_visible.reserve(qsizetype(m_rows.size()));
  const bool apply = m_filtered && !m_filter.isEmpty();
  // Runs parallel to the conditions, as kinds does below, so names are looked up once and not for
  // each row.
  QVector<int> columns;
  if (apply) {
    for (const Condition &c : m_filter.conditions()) {
      const int i = fieldIndex(c.column);
      if (i < 0)
        throw Error(QStringLiteral("%1: field '%2' not found").arg(objectName(), c.column));
      columns.push_back(i);
    }
  }
  QVector<FieldKind> kinds;
  for (int i : std::as_const(columns))
    kinds.push_back(m_fields[i].kind);
  const auto &conds = m_filter.conditions();
  for (size_t r = 0; r < m_rows.size(); ++r) {
    if (m_rows[r].deleted)
      continue;
    bool ok = true;
    // A row must meet all conditions. Those the server already applied are tested again, since a
    // row may have been changed here after the read.
    for (int k = 0; apply && ok && k < conds.size(); ++k) {
      // The stored bytes decide where they can; only other forms are read
      // into a full value.
      const int stored =
          Filter::matchesStored(conds[k], kinds[k], cellAt(m_rows[r].data, columns[k]));
      ok = stored < 0 ? Filter::matches(conds[k], decode(m_rows[r], columns[k])) : stored == 1;
    }
    if (ok)
      m_visible.push_back(int(r));
  }
  sortVisible();
}

// --- order ------------------------------------------------------------------

void Query::setSort(int column, Qt::SortOrder order) {
  // A negative column means no sorting, which gives the order of reading; its direction then makes
  // no difference.
  if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
    return;
  m_sortColumn = column;
  m_sortOrder = order;
  if (!isOpen())
    return;
  // Comes before the current row is noted, because dropping an untouched new row moves the cursor.
  leaveEditing();
  // The current row stays current wherever the order puts it.
  const int current = m_cursor >= 0 && m_cursor < m_visible.size() ? m_visible[m_cursor] : -1;
  rebuildVisible();
  m_cursor = current < 0 ? (m_visible.isEmpty() ? -1 : 0) : int(m_visible.indexOf(current));
  m_atEnd = m_visible.isEmpty();
  m_atStart = m_cursor <= 0;
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

void Query::sortVisible() {
  if (m_sortColumn < 0 || m_sortColumn >= m_fields.size() || m_visible.size() < 2)
    return;
  // Each row's key is worked out once: its class (empty, number, date,
  // text) and its value, text as the collator's sort key.
  enum Class { Empty, Numeric, Moment, Words };
  // Classes are compared before values, in the order of the enum, so an ascending sort puts empty
  // cells first, then numbers, dates and text.
  struct Key {
    Class cls = Empty;
    double number = 0;
    qint64 moment = 0;
    int text = -1; // index into texts
  };
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  // Digits within text compare by their value, so "2班" comes before "10班".
  collator.setNumericMode(true);
  std::vector<Key> keys(size_t(m_visible.size()));
  std::vector<QCollatorSortKey> texts;
  texts.reserve(keys.size());
  for (qsizetype i = 0; i < m_visible.size(); ++i) {
    const QVariant v = decode(m_rows[size_t(m_visible[i])], m_sortColumn);
    Key &k = keys[size_t(i)];
    switch (v.typeId()) {
    case QMetaType::UnknownType:
      break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
      k.cls = Numeric;
      k.number = v.toDouble();
      break;
    case QMetaType::QDate:
      k.cls = Moment;
      k.moment = v.toDate().startOfDay(Qt::UTC).toMSecsSinceEpoch();
      break;
    case QMetaType::QDateTime:
      k.cls = Moment;
      k.moment = v.toDateTime().toMSecsSinceEpoch();
      break;
    default: {
      const QString t = displayText(v);
      // Empty text keeps the class Empty and sorts together with null.
      if (t.isEmpty())
        break;
      k.cls = Words;
      k.text = int(texts.size());
      texts.push_back(collator.sortKey(t));
    }
    }
  }
  const auto less = [&](int a, int b) {
    const Key &x = keys[size_t(a)];
    const Key &y = keys[size_t(b)];
    if (x.cls != y.cls)
      return x.cls < y.cls;
    switch (x.cls) {
    case Empty:
      return false;
    case Numeric:
      return x.number < y.number;
    case Moment:
      return x.moment < y.moment;
    case Words:
      return texts[size_t(x.text)].compare(texts[size_t(y.text)]) < 0;
    }
    return false;
  };
  std::vector<int> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = int(i);
  // Descending swaps the arguments instead of reversing the result, so equal rows keep their order
  // of reading. For the values 5, 7, 5 it gives rows 1, 0, 2, where a reversed ascending sort
  // would give 1, 2, 0.
  if (m_sortOrder == Qt::AscendingOrder)
    std::stable_sort(order.begin(), order.end(), less);
  else
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
  // The sorted numbers are positions in the old m_visible, which must stay intact until each is
  // turned back into a row index.
  QVector<int> sorted;
  sorted.reserve(m_visible.size());
  for (int i : order)
    sorted.push_back(m_visible[i]);
  m_visible = std::move(sorted);
}

} // namespace db
