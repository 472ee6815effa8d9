// A seat reaches its server over TLS with sslmode=verify-full: the server's
// certificate must be signed by the authority the seat names and be made out
// to the host the seat asked for; anything else refuses the connection.
//
// A small cluster of its own listens on 127.0.0.1 with TLS on, its
// certificate for "localhost" signed by a throwaway authority made here.
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString source(const QString &relative) {
  return qEnvironmentVariable("SCHOOLMS_TEST_SOURCE") + u'/' + relative;
}

// Runs a program to its end; returns its error output when it fails.
QString run(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  if (!p.waitForFinished(120000))
    return program + QStringLiteral(" did not finish");
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
  return QString();
}

// A TCP port on 127.0.0.1 that nothing listens on at the moment.
int freePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// A throwaway authority (key and certificate) in dir under the given name.
QString makeAuthority(const QTemporaryDir &dir, const QString &name) {
  return run(QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
              QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
              QStringLiteral("-keyout"), dir.filePath(name + QStringLiteral(".key")),
              QStringLiteral("-out"), dir.filePath(name + QStringLiteral(".crt")),
              QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
              QStringLiteral("/CN=") + name, QStringLiteral("-addext"),
              QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
              QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// The server's key and its certificate for "localhost", signed by authority.
QString makeServerCertificate(const QTemporaryDir &dir, const QString &authority) {
  if (QString e = run(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                       dir.filePath(QStringLiteral("server.key")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("server.csr")), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost")});
      !e.isEmpty())
    return e;
  QFile ext(dir.filePath(QStringLiteral("server.ext")));
  if (!ext.open(QIODevice::WriteOnly) ||
      ext.write("subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n") < 0)
    return QStringLiteral("cannot write the certificate extensions");
  ext.close();
  return run(QStringLiteral("openssl"),
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              dir.filePath(QStringLiteral("server.csr")), QStringLiteral("-CA"),
              dir.filePath(authority + QStringLiteral(".crt")), QStringLiteral("-CAkey"),
              dir.filePath(authority + QStringLiteral(".key")), QStringLiteral("-CAcreateserial"),
              QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
              ext.fileName(), QStringLiteral("-out"), dir.filePath(QStringLiteral("server.crt"))});
}

// The cluster with TLS on; stopped and removed when it goes.
struct TlsCluster {
  QTemporaryDir keys;
  // Beside the temporary folders, not in one: the server's user must reach it.
  QString folder =
      QDir::tempPath() + QStringLiteral("/schoolms-tls-%1").arg(QCoreApplication::applicationPid());
  int port = 0;
  bool started = false;

  QString start() {
    for (const QString &name : {QStringLiteral("authority"), QStringLiteral("stranger")})
      if (QString e = makeAuthority(keys, name); !e.isEmpty())
        return e;
    if (QString e = makeServerCertificate(keys, QStringLiteral("authority")); !e.isEmpty())
      return e;
    port = freePort();
    if (port == 0)
      return QStringLiteral("no free port");
    started = true;
    return run(source(QStringLiteral("scripts/pgcluster")),
               {QStringLiteral("start"), folder, QStringLiteral("--tcp"), QString::number(port),
                QStringLiteral("--ssl"), keys.filePath(QStringLiteral("server.crt")),
                keys.filePath(QStringLiteral("server.key"))});
  }
  ~TlsCluster() {
    if (started)
      run(source(QStringLiteral("scripts/pgcluster")), {QStringLiteral("stop"), folder});
    QDir(folder).removeRecursively();
  }
  // A seat's Server value for this cluster.
  QString server(const QString &host, const QString &authority) const {
    return QStringLiteral("host=%1 port=%2 user=schoolms dbname=postgres sslmode=verify-full "
                          "sslrootcert=%3")
        .arg(host)
        .arg(port)
        .arg(keys.filePath(authority + QStringLiteral(".crt")));
  }
};

} // namespace

class TlsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<TlsCluster> m_cluster;

private Q_SLOTS:
  void initTestCase() {
    // The file runs need no server; the server runs have PostgreSQL installed.
    if (!testsupport::onServer())
      QSKIP("a server connection only");
    m_cluster = std::make_unique<TlsCluster>();
    const QString e = m_cluster->start();
    QVERIFY2(e.isEmpty(), qPrintable(e));
  }
  void cleanupTestCase() { m_cluster.reset(); }

  void verifiedConnection_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("refusal"); // empty: the connection opens
    QTest::newRow("right authority, right name")
        << QStringLiteral("localhost") << QStringLiteral("authority") << QString();
    QTest::newRow("another authority") << QStringLiteral("localhost") << QStringLiteral("stranger")
                                       << QStringLiteral("certificate verify failed");
    QTest::newRow("name not on the certificate")
        << QStringLiteral("127.0.0.1") << QStringLiteral("authority")
        << QStringLiteral("does not match host name");
  }
  void verifiedConnection() {
    QFETCH(QString, host);
    QFETCH(QString, authority);
    QFETCH(QString, refusal);
    db::Connection c;
    c.setConnectionString(db::ConnectionText::buildServer(m_cluster->server(host, authority)));
    QString message;
    try {
      c.open();
    } catch (const db::Error &e) {
      message = e.message();
    }
    if (!refusal.isEmpty()) {
      QVERIFY2(message.contains(refusal), qPrintable(message));
      QVERIFY(!c.isOpen());
      return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    // The session really runs over TLS.
    db::Query q(&c, QStringLiteral("tls"));
    q.setSQL(QStringLiteral("select ssl, version from pg_stat_ssl where pid = pg_backend_pid()"));
    q.open();
    QVERIFY(!q.isEmpty());
    QCOMPARE(q.field(0).toBool(), true);
    QVERIFY2(q.field(1).toString().startsWith(QStringLiteral("TLS")),
             qPrintable(q.field(1).toString()));
  }
};

SCHOOLMS_TEST(TlsTest)
#include "tls_test.moc"
