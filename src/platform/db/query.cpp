#include "platform/db/query.h"

#include "platform/db/transaction.h"

#include <QRegularExpression>
#include <cstring>
#include <sqlcipher/sqlite3.h>

namespace db {

// One row as read from the engine, packed into a single buffer: a table of
// column offsets, then per column a tag byte and its payload (8 bytes for
// integers and reals, a 4-byte length and the bytes for text and blobs).
struct Query::Row {
  enum class Status : quint8 { Clean, Modified, Inserted };
  qint64 rowid = 0;
  Status status = Status::Clean;
  bool deleted = false; // deleted or cancelled; kept so that row indexes stay
  QByteArray data;
  void drop() {
    deleted = true;
    data = QByteArray();
  }
};

namespace {

enum Tag : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

struct Packer {
  QByteArray out;
  int columns;
  int next = 0;
  explicit Packer(int n, int reserve) : columns(n) {
    out.reserve(n * 4 + reserve);
    out.resize(n * 4);
  }
  void start() {
    const quint32 off = quint32(out.size());
    std::memcpy(out.data() + next * 4, &off, 4);
    ++next;
  }
  void null() {
    start();
    out.append(char(TagNull));
  }
  void integer(qint64 v) {
    start();
    out.append(char(TagInt));
    out.append(reinterpret_cast<const char *>(&v), 8);
  }
  void real(double v) {
    start();
    out.append(char(TagReal));
    out.append(reinterpret_cast<const char *>(&v), 8);
  }
  void bytes(Tag tag, const char *p, int n) {
    start();
    out.append(char(tag));
    const quint32 len = quint32(n);
    out.append(reinterpret_cast<const char *>(&len), 4);
    out.append(p, n);
  }
};

// A date as "yyyy-MM-dd", the stored and the shown form.
QString isoDate(const QDate &d) {
  const int y = d.year();
  if (!d.isValid() || y < 1 || y > 9999)
    return d.toString(QStringLiteral("yyyy-MM-dd"));
  const int m = d.month(), day = d.day();
  const char text[10] = {char('0' + y / 1000),
                         char('0' + y / 100 % 10),
                         char('0' + y / 10 % 10),
                         char('0' + y % 10),
                         '-',
                         char('0' + m / 10),
                         char('0' + m % 10),
                         '-',
                         char('0' + day / 10),
                         char('0' + day % 10)};
  return QString::fromLatin1(text, 10);
}

// The value as it is stored: qint64, double, QString (UTF-8 in the row),
// QByteArray or null. Dates become "yyyy-MM-dd" (with the time only when it
// is not midnight), yes/no 0 or 1.
QVariant toStorage(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
  case QMetaType::Bool:
    return qint64(v.toBool() ? 1 : 0);
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::Short:
  case QMetaType::UShort:
    return v.toLongLong();
  case QMetaType::Double:
  case QMetaType::Float:
    return v.toDouble();
  case QMetaType::QDate:
    return isoDate(v.toDate());
  case QMetaType::QDateTime: {
    const QDateTime dt = v.toDateTime();
    if (dt.time() == QTime(0, 0))
      return isoDate(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  case QMetaType::QByteArray:
    return v;
  default:
    return v.toString();
  }
}

void bindText(sqlite3_stmt *st, int idx, const QString &s) {
  const QByteArray t = s.toUtf8();
  sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt *st, int idx, const QVariant &value) {
  if (value.typeId() == QMetaType::QString) { // the common case, stored as it stands
    bindText(st, idx, *static_cast<const QString *>(value.constData()));
    return;
  }
  const QVariant v = toStorage(value);
  if (!v.isValid()) {
    sqlite3_bind_null(st, idx);
    return;
  }
  switch (v.typeId()) {
  case QMetaType::LongLong:
    sqlite3_bind_int64(st, idx, v.toLongLong());
    break;
  case QMetaType::Double:
    sqlite3_bind_double(st, idx, v.toDouble());
    break;
  case QMetaType::QByteArray: {
    const QByteArray b = v.toByteArray();
    sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    break;
  }
  default:
    bindText(st, idx, v.toString());
  }
}

FieldKind kindOfDecl(const char *decl) {
  if (!decl)
    return FieldKind::Text;
  const QByteArray d = QByteArray(decl).toUpper();
  if (d.startsWith("DATE") || d.startsWith("TIME"))
    return FieldKind::Date;
  if (d.startsWith("BOOL") || d == "BIT" || d == "YESNO")
    return FieldKind::Bool;
  if (d.contains("INT"))
    return FieldKind::Integer;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
      d.contains("DEC") || d.contains("MONEY") || d.contains("CURRENCY"))
    return FieldKind::Number;
  if (d.contains("BLOB") || d.contains("IMAGE"))
    return FieldKind::Blob;
  return FieldKind::Text;
}

QString bracket(const QString &name) { return u'[' + name + u']'; }

// Year, month and day of ten bytes of the form "dddd-dd-dd"; false for any
// other form.
bool isoDateParts(const char *p, int &y, int &m, int &d) {
  auto digit = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
  if (p[4] != '-' || p[7] != '-')
    return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!digit(i))
      return false;
  auto num = [p](int i, int count) {
    int v = 0;
    for (int k = 0; k < count; ++k)
      v = v * 10 + (p[i + k] - '0');
    return v;
  };
  y = num(0, 4);
  m = num(5, 2);
  d = num(8, 2);
  return true;
}

} // namespace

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

void Query::setSQL(const QString &sql) {
  close();
  m_sql = sql;
  m_params.clear();
}

// Parameters are few, so they are kept in a list (which keeps its room when
// cleared for the next statement) and found by comparing names.
const QVariant *Query::findParam(QStringView name) const {
  for (const Param &p : m_params)
    if (p.name == name)
      return &p.value;
  return nullptr;
}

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
  const QVariant *v = findParam(name);
  return v ? *v : QVariant();
}
void Query::clearParams() { m_params.clear(); }

void Query::prepareBind(sqlite3_stmt *st) const {
  const int n = sqlite3_bind_parameter_count(st);
  if (m_bindNames.size() < n)
    m_bindNames.resize(n);
  for (int i = 1; i <= n; ++i) {
    // The names of the last statement bound are kept, so that running the
    // same statement again converts none of them.
    const char *raw = sqlite3_bind_parameter_name(st, i);
    BindName &known = m_bindNames[i - 1];
    if (!raw || known.raw != raw + 1) {
      known.raw = raw ? QByteArray(raw + 1) : QByteArray();
      known.name = raw ? QString::fromUtf8(raw + 1) : QString();
    }
    const QVariant *value = findParam(known.name);
    if (!value)
      throw Error(QStringLiteral("Parameter %1 has no value").arg(known.name));
    bindValue(st, i, *value);
  }
}

namespace {
// Runs a prepared statement to completion, releasing it on every path.
struct StatementUse {
  Connection *conn;
  sqlite3_stmt *st;
  ~StatementUse() { conn->release(st); }
};
} // namespace

int Query::execSQL() {
  if (!m_conn || !m_conn->isOpen())
    throw Error(QStringLiteral("Connection is not open"));
  close();
  sqlite3_stmt *st = m_conn->prepare(m_sql);
  StatementUse use{m_conn, st};
  prepareBind(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    throw Error(QString::fromUtf8(sqlite3_errmsg(m_conn->handle())));
  return sqlite3_changes(m_conn->handle());
}

void Query::open() {
  if (isOpen())
    return;
  if (!m_conn || !m_conn->isOpen())
    throw Error(QStringLiteral("Connection is not open"));

  // A select from one table reads each row's rowid too, so that its rows can
  // be changed and deleted.
  static const QRegularExpression single(
      QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+\[([^\]]+)\](.*)$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression notSingle(
      QStringLiteral(
          R"(^\s*(,|join\b|inner\b|left\b|right\b|cross\b|union\b)|\bgroup\s+by\b|\bunion\b|\bjoin\b)"),
      QRegularExpression::CaseInsensitiveOption);
  m_table.clear();
  m_hasRowid = false;
  QString text = m_sql;
  const auto m = single.match(m_sql);
  if (m.hasMatch() && !m.captured(3).contains(notSingle) &&
      !m.captured(1).trimmed().startsWith(QStringLiteral("distinct"), Qt::CaseInsensitive) &&
      !m.captured(1).contains(u'(')) {
    m_table = m.captured(2);
    m_hasRowid = true;
    text = QStringLiteral("select _rowid_, ") + m.captured(1) + QStringLiteral(" from ") +
           bracket(m_table) + m.captured(3);
  }

  sqlite3_stmt *st = nullptr;
  try {
    st = m_conn->prepare(text);
  } catch (const Error &) {
    if (!m_hasRowid)
      throw;
    // A view or a table without rowid: read it as it stands.
    m_table.clear();
    m_hasRowid = false;
    text = m_sql;
    st = m_conn->prepare(text);
  }
  StatementUse use{m_conn, st};
  prepareBind(st);

  const int first = m_hasRowid ? 1 : 0;
  const int total = sqlite3_column_count(st);
  const int n = total - first;
  m_fields.clear();
  m_fields.reserve(n);
  QVector<bool> declared(n, false);
  for (int i = 0; i < n; ++i) {
    FieldInfo f;
    f.name = QString::fromUtf8(sqlite3_column_name(st, i + first));
    const char *decl = sqlite3_column_decltype(st, i + first);
    f.kind = kindOfDecl(decl);
    declared[i] = decl != nullptr;
    m_fields.push_back(f);
  }
  m_rows.clear();
  // Each row is packed in two passes over its values: their sizes first, so
  // the row buffer is allocated once at its final size, then the bytes. The
  // values are read with the connection's mutex held for the whole row (they
  // are protected values then), instead of once per engine call.
  sqlite3_mutex *mutex = sqlite3_db_mutex(m_conn->handle());
  struct Cell {
    sqlite3_value *value;
    int type;
    const void *bytes; // text and blobs
    int length;
  };
  std::vector<Cell> cells(static_cast<size_t>(n));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    sqlite3_mutex_enter(mutex);
    if (m_hasRowid)
      row.rowid = sqlite3_column_int64(st, 0);
    qsizetype size = qsizetype(n) * 4;
    for (int i = 0; i < n; ++i) {
      Cell &cell = cells[size_t(i)];
      cell.value = sqlite3_column_value(st, i + first);
      cell.type = sqlite3_value_type(cell.value);
      switch (cell.type) {
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        size += 9;
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB:
        // The bytes first, then their length, as the engine asks.
        cell.bytes = cell.type == SQLITE_TEXT
                         ? static_cast<const void *>(sqlite3_value_text(cell.value))
                         : sqlite3_value_blob(cell.value);
        cell.length = sqlite3_value_bytes(cell.value);
        size += 5 + cell.length;
        break;
      default:
        size += 1;
      }
    }
    QByteArray data(size, Qt::Uninitialized);
    char *const base = data.data();
    char *out = base + qsizetype(n) * 4;
    for (int i = 0; i < n; ++i) {
      const Cell &cell = cells[size_t(i)];
      const quint32 off = quint32(out - base);
      std::memcpy(base + i * 4, &off, 4);
      switch (cell.type) {
      case SQLITE_INTEGER: {
        const qint64 x = sqlite3_value_int64(cell.value);
        *out++ = char(TagInt);
        std::memcpy(out, &x, 8);
        out += 8;
        if (!declared[i] && m_rows.empty())
          m_fields[i].kind = FieldKind::Integer;
        break;
      }
      case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(cell.value);
        *out++ = char(TagReal);
        std::memcpy(out, &x, 8);
        out += 8;
        if (!declared[i] && m_rows.empty())
          m_fields[i].kind = FieldKind::Number;
        break;
      }
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const quint32 len = quint32(cell.length);
        *out++ = char(cell.type == SQLITE_TEXT ? TagText : TagBlob);
        std::memcpy(out, &len, 4);
        out += 4;
        if (len)
          std::memcpy(out, cell.bytes, len);
        out += len;
        break;
      }
      default:
        *out++ = char(TagNull);
      }
    }
    sqlite3_mutex_leave(mutex);
    row.data = std::move(data);
    m_rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    m_rows.clear();
    m_fields.clear();
    throw Error(QString::fromUtf8(sqlite3_errmsg(m_conn->handle())));
  }
  m_state = State::Browse;
  m_pendingDeletes.clear();
  rebuildVisible();
  m_cursor = m_visible.isEmpty() ? -1 : 0;
  m_atEnd = m_visible.isEmpty();
  m_atStart = true;
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

void Query::closeQuietly() {
  if (m_state == State::Inactive)
    return;
  m_state = State::Inactive;
  std::vector<Row>().swap(m_rows); // a closed dataset holds no room for rows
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
  if (!isOpen() || row < 0 || row >= m_visible.size() || row == m_cursor)
    return;
  setCursor(row);
  m_atEnd = false;
  m_atStart = row == 0;
}

// --- reading ----------------------------------------------------------------

int Query::fieldIndex(const QString &name) const {
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

StoredValue Query::storedValue(const Row &row, int column) {
  const char *base = row.data.constData();
  quint32 off;
  std::memcpy(&off, base + column * 4, 4);
  const char *p = base + off;
  StoredValue v;
  switch (Tag(*p)) {
  case TagInt:
    v.type = StoredValue::Type::Integer;
    std::memcpy(&v.integer, p + 1, 8);
    break;
  case TagReal:
    v.type = StoredValue::Type::Real;
    std::memcpy(&v.real, p + 1, 8);
    break;
  case TagText:
  case TagBlob: {
    v.type = Tag(*p) == TagText ? StoredValue::Type::Text : StoredValue::Type::Blob;
    quint32 len;
    std::memcpy(&len, p + 1, 4);
    v.bytes = p + 5;
    v.length = int(len);
    break;
  }
  default:
    break;
  }
  return v;
}

QVariant Query::decode(const Row &row, int column) const {
  const char *base = row.data.constData();
  quint32 off;
  std::memcpy(&off, base + column * 4, 4);
  const char *p = base + off;
  const FieldKind kind = m_fields[column].kind;
  switch (Tag(*p)) {
  case TagInt: {
    qint64 v;
    std::memcpy(&v, p + 1, 8);
    if (kind == FieldKind::Bool)
      return v != 0;
    if (kind == FieldKind::Number)
      return double(v);
    return v;
  }
  case TagReal: {
    double v;
    std::memcpy(&v, p + 1, 8);
    if (kind == FieldKind::Bool)
      return v != 0.0;
    return v;
  }
  case TagText: {
    quint32 len;
    std::memcpy(&len, p + 1, 4);
    if (kind == FieldKind::Date && len == 10) {
      // The stored form: read without building the text first.
      int y, m, d;
      if (isoDateParts(p + 5, y, m, d)) {
        const QDate date(y, m, d);
        if (date.isValid())
          return date;
        return QString::fromUtf8(p + 5, qsizetype(len));
      }
    }
    const QString s = QString::fromUtf8(p + 5, qsizetype(len));
    if (kind == FieldKind::Date && len >= 8) {
      if (len == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
          return d;
      } else {
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (dt.isValid())
          return dt;
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-M-d"));
        if (d.isValid())
          return d;
      }
    }
    if (kind == FieldKind::Integer || kind == FieldKind::Number || kind == FieldKind::Bool) {
      // Text stored in a number column by another program: keep it as text.
      return s;
    }
    return s;
  }
  case TagBlob: {
    quint32 len;
    std::memcpy(&len, p + 1, 4);
    return QByteArray(p + 5, qsizetype(len));
  }
  default:
    return {};
  }
}

QVariant Query::field(int index) const {
  if (!isOpen() || index < 0 || index >= m_fields.size())
    throw Error(QStringLiteral("Field index %1 out of range").arg(index));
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

QString Query::displayText(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
  case QMetaType::QDate:
    return isoDate(v.toDate());
  case QMetaType::QDateTime: {
    const QDateTime dt = v.toDateTime();
    if (dt.time() == QTime(0, 0))
      return isoDate(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  case QMetaType::Double:
    return QString::number(v.toDouble(), 'g', 15);
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  default:
    return v.toString();
  }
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
  if (!m_hasRowid)
    throw Error(QStringLiteral("%1: the dataset cannot be changed").arg(objectName()));
}

void Query::edit() {
  if (m_state == State::Edit || m_state == State::Insert)
    return;
  requireWritable("edit");
  requireRow("edit");
  m_editRow = m_visible[m_cursor];
  m_buffer.resize(m_fields.size());
  for (int i = 0; i < m_fields.size(); ++i)
    m_buffer[i] = decode(m_rows[size_t(m_editRow)], i);
  m_state = State::Edit;
  m_modified = false;
}

void Query::append() {
  requireWritable("append to");
  leaveEditing();
  Row row;
  row.status = Row::Status::Inserted;
  Packer p(int(m_fields.size()), 0);
  for (int i = 0; i < m_fields.size(); ++i)
    p.null();
  row.data = std::move(p.out);
  m_rows.push_back(std::move(row));
  m_editRow = int(m_rows.size()) - 1;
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

namespace {
QByteArray packValues(const QVector<QVariant> &values) {
  Packer p(int(values.size()), 16 * int(values.size()));
  for (const QVariant &raw : values) {
    const QVariant v = toStorage(raw);
    if (!v.isValid()) {
      p.null();
      continue;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
      p.integer(v.toLongLong());
      break;
    case QMetaType::Double:
      p.real(v.toDouble());
      break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      p.bytes(TagBlob, b.constData(), int(b.size()));
      break;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      p.bytes(TagText, t.constData(), int(t.size()));
    }
    }
  }
  return p.out;
}
} // namespace

void Query::writeRow(int rowIndex) {
  Row &row = m_rows[size_t(rowIndex)];
  const int n = int(m_fields.size());
  QString sql;
  if (row.status == Row::Status::Inserted) {
    QStringList cols, marks;
    for (int i = 0; i < n; ++i) {
      if (decode(row, i).isValid()) {
        cols << bracket(m_fields[i].name);
        marks << QStringLiteral("?");
      }
    }
    sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(bracket(m_table))
                         : QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(bracket(m_table), cols.join(u','), marks.join(u','));
  } else {
    QStringList sets;
    for (int i = 0; i < n; ++i)
      sets << bracket(m_fields[i].name) + QStringLiteral("=?");
    sql = QStringLiteral("update %1 set %2 where _rowid_=?").arg(bracket(m_table), sets.join(u','));
  }
  sqlite3_stmt *st = m_conn->prepare(sql);
  StatementUse use{m_conn, st};
  int k = 1;
  for (int i = 0; i < n; ++i) {
    const QVariant v = decode(row, i);
    if (row.status == Row::Status::Inserted && !v.isValid())
      continue;
    bindValue(st, k++, v);
  }
  if (row.status != Row::Status::Inserted)
    sqlite3_bind_int64(st, k, row.rowid);
  if (sqlite3_step(st) != SQLITE_DONE)
    throw Error(QString::fromUtf8(sqlite3_errmsg(m_conn->handle())));
  if (row.status == Row::Status::Inserted)
    row.rowid = sqlite3_last_insert_rowid(m_conn->handle());
}

void Query::post() {
  if (m_state != State::Edit && m_state != State::Insert)
    return;
  Row &row = m_rows[size_t(m_editRow)];
  const QByteArray before = row.data;
  const Row::Status beforeStatus = row.status;
  row.data = packValues(m_buffer);
  if (!m_batch) {
    try {
      writeRow(m_editRow);
    } catch (...) {
      row.data = before;
      row.status = beforeStatus;
      throw;
    }
    // Read the row back so that defaults and the autonumber show.
    const QString sql = QStringLiteral("select * from %1 where _rowid_=?").arg(bracket(m_table));
    if (fieldCount() > 0) {
      sqlite3_stmt *st = m_conn->prepare(sql);
      StatementUse use{m_conn, st};
      sqlite3_bind_int64(st, 1, row.rowid);
      if (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < m_fields.size(); ++i) {
          for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (m_fields[i].name == QString::fromUtf8(sqlite3_column_name(st, c))) {
              switch (sqlite3_column_type(st, c)) {
              case SQLITE_INTEGER:
                m_buffer[i] = qint64(sqlite3_column_int64(st, c));
                break;
              case SQLITE_FLOAT:
                m_buffer[i] = sqlite3_column_double(st, c);
                break;
              case SQLITE_NULL:
                m_buffer[i] = QVariant();
                break;
              case SQLITE_BLOB:
                m_buffer[i] = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                         sqlite3_column_bytes(st, c));
                break;
              default:
                m_buffer[i] =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c));
              }
              break;
            }
          }
        }
        row.data = packValues(m_buffer);
      }
    }
    row.status = Row::Status::Clean;
  } else if (row.status == Row::Status::Clean) {
    row.status = Row::Status::Modified;
  }
  m_state = State::Browse;
  m_modified = false;
  m_editRow = -1;
  m_buffer.clear();
  Q_EMIT rowChanged(m_cursor);
}

void Query::cancel() {
  if (m_state == State::Insert) {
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

void Query::removeRow(qint64 rowid) {
  sqlite3_stmt *st =
      m_conn->prepare(QStringLiteral("delete from %1 where _rowid_=?").arg(bracket(m_table)));
  StatementUse use{m_conn, st};
  sqlite3_bind_int64(st, 1, rowid);
  if (sqlite3_step(st) != SQLITE_DONE)
    throw Error(QString::fromUtf8(sqlite3_errmsg(m_conn->handle())));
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
  if (!m_batch)
    removeRow(row.rowid);
  else if (row.status != Row::Status::Inserted)
    m_pendingDeletes.push_back(row.rowid);
  m_rows[size_t(index)].drop();
  m_visible.removeAt(m_cursor);
  if (m_cursor >= m_visible.size())
    m_cursor = int(m_visible.size()) - 1;
  m_atEnd = m_visible.isEmpty();
  Q_EMIT rowsReset();
  Q_EMIT currentChanged(m_cursor);
}

bool Query::hasPendingUpdates() const {
  if (!m_pendingDeletes.isEmpty() || m_state == State::Edit || m_state == State::Insert)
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
  for (qint64 rowid : std::as_const(m_pendingDeletes))
    removeRow(rowid);
  QVector<qint64> savedRowids;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (!m_rows[i].deleted && m_rows[i].status != Row::Status::Clean)
      writeRow(int(i));
  }
  t.commit();
  m_pendingDeletes.clear();
  for (auto &r : m_rows)
    if (!r.deleted)
      r.status = Row::Status::Clean;
}

void Query::cancelBatch() {
  if (!isOpen())
    return;
  close();
  open();
}

// --- filters ----------------------------------------------------------------

void Query::setFilter(const QString &text) {
  Filter parsed = Filter::parse(text);
  m_filterText = text;
  m_filter = std::move(parsed);
  if (m_filtered && isOpen()) {
    rebuildVisible();
    m_cursor = m_visible.isEmpty() ? -1 : 0;
    m_atEnd = m_visible.isEmpty();
    Q_EMIT rowsReset();
    Q_EMIT currentChanged(m_cursor);
  }
}

void Query::setFiltered(bool on) {
  if (on == m_filtered)
    return;
  m_filtered = on;
  if (isOpen()) {
    leaveEditing();
    rebuildVisible();
    m_cursor = m_visible.isEmpty() ? -1 : 0;
    m_atEnd = m_visible.isEmpty();
    Q_EMIT rowsReset();
    Q_EMIT currentChanged(m_cursor);
  }
}

void Query::rebuildVisible() {
  m_visible.clear();
  m_visible.reserve(qsizetype(m_rows.size()));
  const bool apply = m_filtered && !m_filter.isEmpty();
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
    for (int k = 0; apply && ok && k < conds.size(); ++k) {
      // The stored bytes decide where they can; only other forms are read
      // into a full value.
      const int stored =
          Filter::matchesStored(conds[k], kinds[k], storedValue(m_rows[r], columns[k]));
      ok = stored < 0 ? Filter::matches(conds[k], decode(m_rows[r], columns[k])) : stored == 1;
    }
    if (ok)
      m_visible.push_back(int(r));
  }
}

} // namespace db
