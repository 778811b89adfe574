// SPDX-License-Identifier: LGPL-2.1-or-later
#include "rtcm3testdata.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runScan(QStringList const &arguments, QString const &standardInput = {})
{
    QProcess process;
    if (!standardInput.isEmpty())
        process.setStandardInputFile(standardInput);
    process.start(QStringLiteral(MSGSCAN_PROGRAM), arguments);
    process.waitForFinished(60000);
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

/// A loopback port that nothing listens on (at the time of asking).
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

/// "1005:26 1077:26": the frames per message number of a JSON report.
QString countsOf(QJsonObject const &report)
{
    QStringList counts;
    for (QJsonValue const &message : report.value(QLatin1String("messages")).toArray())
        counts.append(message[QLatin1String("message")].toString() + QLatin1Char(':')
                      + QString::number(message[QLatin1String("count")].toInt()));
    return counts.join(QLatin1Char(' '));
}

} // namespace

class tst_MsgScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captures_data();
    void captures();
    void bundledStream();
    void dump_data();
    void dump();
    void errors_data();
    void errors();
    void live_data();
    void live();
};

void tst_MsgScan::captures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fromStandardInput");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("bytesOutsideFrames");
    QTest::addColumn<int>("crcErrors");
    QTest::addColumn<QString>("station");

    // The frame counts and bytes outside frames of the captures' SOURCES.md; the CRC errors are
    // its three false sync bytes inside the timing receiver's foreign data.
    const QString dropped = QStringLiteral(
        "1006:131 1008:131 1013:132 1019:363 1020:242 1033:131 1042:42 1044:4 1045:34 1046:34 "
        "1074:1311 1084:1312 1094:1312 1114:1312 1124:1312 1230:131");
    const QString droppedStation = QStringLiteral(
        R"({"antennaDescriptor":"LEIAR25.R3      NONE","antennaHeight":0.0001,)"
        R"("antennaSerialNumber":"09330026","antennaSetupId":0,"receiverFirmware":)"
        R"("5.33,31/JAN/2018","receiverSerialNumber":"5212K83350","receiverType":)"
        R"("TRIMBLE NETR9","stationId":0,"x":-4467074.3577,"y":2683011.9038,"z":-3667008.2845})");
    QTest::newRow("caster stream with lost packets")
        << "dropped-packets.rtcm3" << false << dropped << 7934 << 171 << 0 << droppedStation;
    QTest::newRow("caster stream from standard input")
        << "dropped-packets.rtcm3" << true << dropped << 7934 << 171 << 0 << droppedStation;
    QTest::newRow("reference station, truncated")
        << "gmsd7-truncated.rtcm3" << false
        << "1007:28 1008:28 1019:15 1020:16 1033:28 1077:257 1087:257 1117:257 1127:257" << 1143
        << 302 << 0 << R"({"antennaSetupId":0,"receiverType":"TRIMBLE NETR9","stationId":611})";
    QTest::newRow("timing receiver, interleaved")
        << "f9t-interleaved.log" << false
        << "1005:26 1077:26 1087:26 1097:26 1127:26 1230:26 4072:26" << 182 << 8496 << 3
        << R"({"stationId":0,"x":-2386072.731,"y":-3922192.5049,"z":4414363.4131})";
}

void tst_MsgScan::captures()
{
    RTCM3_REQUIRE_CAPTURES();
    QFETCH(QString, file);
    QFETCH(bool, fromStandardInput);
    QFETCH(QString, counts);
    const QString path = Rtcm3TestData::captureDir() + QLatin1Char('/') + file;
    const Run run = fromStandardInput
        ? runScan({ QStringLiteral("--json"), QStringLiteral("-") }, path)
        : runScan({ QStringLiteral("--json"), path });
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(countsOf(report), counts);
    QCOMPARE(report[QLatin1String("bytes")].toInt(), int(QFileInfo(path).size()));
    QTEST(report[QLatin1String("frames")].toInt(), "frames");
    QTEST(report[QLatin1String("bytesOutsideFrames")].toInt(), "bytesOutsideFrames");
    QTEST(report[QLatin1String("crcErrors")].toInt(), "crcErrors");
    // A file is timed in the week its first messages tell: no interval steps back to it. (Read
    // from standard input, the stream is timed in today's week until it tells its own.)
    QStringList backwards;
    for (QJsonValue const &message : report[QLatin1String("messages")].toArray()) {
        for (QString const &interval : message[QLatin1String("intervals")].toObject().keys())
            backwards << (interval.toLongLong() < 0 && !fromStandardInput ? interval : QString());
    }
    QCOMPARE(backwards.join(QString()), QString());
    QFETCH(QString, station);
    const QJsonObject expectedStation = QJsonDocument::fromJson(station.toUtf8()).object();
    QVERIFY2(report[QLatin1String("station")].toObject() == expectedStation,
             QJsonDocument(report[QLatin1String("station")].toObject()).toJson().constData());
}

void tst_MsgScan::bundledStream()
{
    // What examples/data/station.rtcm3.md says the stream holds: the frame counts, the damaged
    // 1019, 291 bytes outside frames, 1087 lost for three epochs from 2026-01-04 00:02:00 GPS
    // time (week 2400, 120 s), and 1230 every 10 s, then every 5 s.
    const Run run = runScan({ QStringLiteral("--json"), QStringLiteral(MSGSCAN_STATION_STREAM) });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(countsOf(report),
             QStringLiteral("1005:60 1019:10 1020:9 1033:60 1077:600 1087:597 1097:600 1127:600 "
                            "1230:100"));
    QCOMPARE(report[QLatin1String("frames")].toInt(), 2636);
    QCOMPARE(report[QLatin1String("bytesOutsideFrames")].toInt(), 291);
    QCOMPARE(report[QLatin1String("crcErrors")].toInt(), 1);
    QStringList gaps;
    QJsonObject intervals1230;
    for (QJsonValue const &message : report[QLatin1String("messages")].toArray()) {
        const QString name = message[QLatin1String("message")].toString();
        for (QJsonValue const &gap : message[QLatin1String("gaps")].toArray())
            gaps.append(
                name + QLatin1Char(' ')
                + QString::fromUtf8(QJsonDocument(gap.toObject()).toJson(QJsonDocument::Compact)));
        if (name == QLatin1String("1230"))
            intervals1230 = message[QLatin1String("intervals")].toObject();
    }
    QCOMPARE(gaps.join(QLatin1Char('\n')),
             QStringLiteral(R"(1087 {"intervalMillis":1000,"missingEpochs":3,)"
                            R"("startMillis":1451520120000})"));
    QCOMPARE(QJsonDocument(intervals1230).toJson(QJsonDocument::Compact),
             QByteArray(R"({"10000":20,"5000":79})"));
}

void tst_MsgScan::dump_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLines");
    QTest::addColumn<int>("lineCount");

    // The antenna position agrees with gpsdecode on the capture's first 1005.
    const QString position = QStringLiteral("RTCM3:1005:DF02[5-7]");
    QTest::newRow("interpreted, with units")
        << QStringList { QStringLiteral("--dump"), position }
        << "RTCM3 1005 2018-07-12T08:13:47Z Stationary RTK reference station ARP\n"
           "  DF025 Antenna reference point ECEF-X: -2386072.7310 m\n"
           "  DF026 Antenna reference point ECEF-Y: -3922192.5049 m\n"
           "  DF027 Antenna reference point ECEF-Z: 4414363.4131 m\n"
        << 26 * 4;
    QTest::newRow("raw, message number in hexadecimal")
        << QStringList { QStringLiteral("--dump"), QStringLiteral("RTCM3:1005:DF002|DF025"),
                         QStringLiteral("--raw"), QStringLiteral("--hex"), QStringLiteral("DF002") }
        << "RTCM3 1005 2018-07-12T08:13:47Z Stationary RTK reference station ARP\n"
           "  DF002 Message number: 0x3ed\n"
           "  DF025 Antenna reference point ECEF-X: -23860727310\n"
        << 26 * 3;
    QTest::newRow("sub-messages, only those with shown fields")
        << QStringList { QStringLiteral("--dump"), QStringLiteral("RTCM3:1077:DF004|SatelliteId") }
        << "RTCM3 1077 2018-07-12T08:13:47Z GPS MSM7\n"
           "  DF004 GPS epoch time (TOW): 375227001 ms\n"
           "  1077 satellite [1]\n"
           "    SatelliteId Satellite: 1\n"
        << -1;
    QTest::newRow("json, scaled values")
        << QStringList { QStringLiteral("--dump"), position, QStringLiteral("--json") }
        << "{\"fields\":{\"DF025\":-2386072.731,\"DF026\":-3922192.5049,\"DF027\":4414363.4131},"
           "\"format\":\"RTCM3\",\"message\":\"1005\",\"subMessages\":[],"
           "\"time\":\"2018-07-12T08:13:47Z\"}\n"
        << 26;
}

void tst_MsgScan::dump()
{
    RTCM3_REQUIRE_CAPTURES();
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLines);
    QFETCH(int, lineCount);
    const Run run = runScan(arguments << QStringLiteral("--date") << QStringLiteral("2018-07-12")
                                      << Rtcm3TestData::captureDir()
                                + QStringLiteral("/f9t-interleaved.log"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out.left(firstLines.toUtf8().size())), firstLines);
    if (lineCount >= 0)
        QCOMPARE(run.out.count('\n'), lineCount);
}

void tst_MsgScan::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QString tryHelp = QStringLiteral("Try 'msgscan --help' for more information.\n");
    QTest::newRow("unknown option")
        << QStringList { QStringLiteral("--frobnicate"), QStringLiteral("x") } << 2
        << "msgscan: Unknown option 'frobnicate'.\n" + tryHelp;
    QTest::newRow("no input") << QStringList() << 2 << "msgscan: no input given\n" + tryHelp;
    QTest::newRow("bad duration") << QStringList {
        QStringLiteral("--duration"), QStringLiteral("soon"), QStringLiteral("x")
    } << 2 << "msgscan: bad --duration soon: not a number of seconds\n" + tryHelp;
    QTest::newRow("tcp without port")
        << QStringList { QStringLiteral("tcp://localhost") } << 2
        << "msgscan: bad input URL tcp://localhost: a host and a port are needed "
           "(tcp://host:port)\n"
            + tryHelp;
    QTest::newRow("unknown kind of input")
        << QStringList { QStringLiteral("ftp://host/file") } << 2
        << "msgscan: bad input URL ftp://host/file: unknown kind of input ftp (use a file, -, "
           "tcp://, ntrip:// or serial://)\n"
            + tryHelp;
    QTest::newRow("serial port, bad baud rate")
        << QStringList { QStringLiteral("serial:///dev/ttyS0?baud=fast") } << 2
        << "msgscan: bad input URL serial:///dev/ttyS0?baud=fast: the baud rate must be a "
           "positive whole number\n"
            + tryHelp;
    QTest::newRow("dump expression matches nothing")
        << QStringList { QStringLiteral("--dump"), QStringLiteral("RTCM3:9999:*"),
                         QStringLiteral("x") }
        << 2
        << "msgscan: bad --dump expression RTCM3:9999:*: it matches no field of the "
           "dictionary\n"
            + tryHelp;
    QTest::newRow("missing file") << QStringList {
        QStringLiteral("/nonexistent/capture.rtcm3")
    } << 1 << "msgscan: cannot open /nonexistent/capture.rtcm3: No such file or directory\n";
    QTest::newRow("missing serial port")
        << QStringList { QStringLiteral("serial:///dev/nonexistent-msgscan") } << 1
        << "msgscan: cannot open serial:///dev/nonexistent-msgscan: No such file or directory\n";
    QTest::newRow("nothing listens") << QStringList { QStringLiteral("tcp://127.0.0.1:%PORT") } << 1
                                     << "msgscan: cannot connect to tcp://127.0.0.1:%PORT: "
                                        "Connection refused\n";
}

void tst_MsgScan::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const QString port = QString::number(freePort());
    const Run run = runScan(arguments.replaceInStrings(QStringLiteral("%PORT"), port));
    QCOMPARE(QString::fromUtf8(run.err), error.replace(QStringLiteral("%PORT"), port));
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.out, QByteArray());
}

void tst_MsgScan::live_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QString caster = QStringLiteral("ntripc://user:secret@:%PORT/MOUNT");
    QTest::newRow("tcp server") << "tcpsvr://:%PORT"
                                << "tcp://127.0.0.1:%PORT" << false << 0 << "";
    QTest::newRow("ntrip caster") << caster << "ntrip://user:secret@127.0.0.1:%PORT/MOUNT" << false
                                  << 0 << "";
    QTest::newRow("ntrip caster, interrupted")
        << caster << "ntrip://user:secret@127.0.0.1:%PORT/MOUNT" << true << 0 << "";
    QTest::newRow("ntrip caster, wrong password")
        << caster << "ntrip://user:wrong@127.0.0.1:%PORT/MOUNT" << false << 1
        << "msgscan: ntrip://user@127.0.0.1:%PORT/MOUNT: the caster refused: HTTP/1.0 401 "
           "Unauthorized\n";
    QTest::newRow("ntrip caster, missing mount point")
        << caster << "ntrip://user:secret@127.0.0.1:%PORT/OTHER" << false << 1
        << "msgscan: ntrip://user@127.0.0.1:%PORT/OTHER: the caster has no mount point OTHER; "
           "its source table:\nSTR;MOUNT;\nENDSOURCETABLE\n";
    QTest::newRow("serial port pair") << "socat"
                                      << "serial://%PTY?baud=115200" << false << 0 << "";
}

void tst_MsgScan::live()
{
    RTCM3_REQUIRE_CAPTURES();
    QFETCH(QString, server);
    QFETCH(QString, input);
    QFETCH(bool, interrupt);
    QFETCH(QString, error);
    const bool serial = server == QLatin1String("socat");
    if (serial)
        RTCM3_REQUIRE_TOOL("socat", "socat");
    else
        RTCM3_REQUIRE_TOOL("str2str", "rtklib");
    const QString port = QString::number(freePort());
    QTemporaryDir dir;
    const QString pty = dir.filePath(QStringLiteral("scan"));
    input.replace(QStringLiteral("%PORT"), port).replace(QStringLiteral("%PTY"), pty);
    error.replace(QStringLiteral("%PORT"), port);

    // The server: str2str serving its standard input, or a pseudo-terminal pair whose other
    // end takes the capture. Either gets the capture in pieces while the scan runs.
    QProcess serverProcess;
    std::unique_ptr<QFile> feed;
    if (serial) {
        const QString other = dir.filePath(QStringLiteral("feed"));
        serverProcess.start(QStringLiteral("socat"),
                            { QStringLiteral("pty,raw,echo=0,link=") + pty,
                              QStringLiteral("pty,raw,echo=0,link=") + other });
        QTRY_VERIFY(QFile::exists(pty) && QFile::exists(other));
        feed = std::make_unique<QFile>(other);
        QVERIFY(feed->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    } else {
        serverProcess.start(
            QStringLiteral("str2str"),
            { QStringLiteral("-out"), server.replace(QStringLiteral("%PORT"), port) });
        QTRY_VERIFY_WITH_TIMEOUT(([&port] {
                                     QTcpSocket probe;
                                     probe.connectToHost(QHostAddress::LocalHost, port.toUShort());
                                     return probe.waitForConnected(200);
                                 }()),
                                 5000);
    }
    const QByteArray capture = Rtcm3TestData::readCapture(QStringLiteral("gmsd7-truncated.rtcm3"));
    int sent = 0;
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, [&]() {
        const QByteArray piece = capture.mid(sent % capture.size(), 4096);
        sent += piece.size();
        if (feed)
            feed->write(piece);
        else
            serverProcess.write(piece);
    });
    feeder.start(50);

    QProcess scan;
    QSignalSpy finished(&scan, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    QStringList arguments { QStringLiteral("--json"), input };
    if (!interrupt)
        arguments << QStringLiteral("--duration") << QStringLiteral("2");
    scan.start(QStringLiteral(MSGSCAN_PROGRAM), arguments);
    if (interrupt) {
        QTest::qWait(1500);
        ::kill(pid_t(scan.processId()), SIGINT);
    }
    QVERIFY(finished.wait(15000));
    feeder.stop();
    serverProcess.kill();
    serverProcess.waitForFinished();

    QCOMPARE(QString::fromUtf8(scan.readAllStandardError()), error);
    QTEST(scan.exitCode(), "exitCode");
    if (!error.isEmpty())
        return;
    // Frames arrive whole: only the frames cut by the start and the end of the scan are
    // outside frames, and no CRC fails.
    const QJsonObject report = QJsonDocument::fromJson(scan.readAllStandardOutput()).object();
    QVERIFY(report[QLatin1String("frames")].toInt() > 0);
    QCOMPARE(report[QLatin1String("crcErrors")].toInt(), 0);
    QVERIFY(report[QLatin1String("bytesOutsideFrames")].toInt() < 2 * 1029);
    const QJsonObject first = report[QLatin1String("eventLog")].toArray().first().toObject();
    QCOMPARE(first[QLatin1String("text")].toString(),
             QString(input).replace(QStringLiteral(":secret@"), QStringLiteral("@"))
                 + QStringLiteral(" connection opened"));
}

QTEST_GUILESS_MAIN(tst_MsgScan)

#include "tst_msgscan.moc"
