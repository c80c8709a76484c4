#pragma once

#include <QString>

// What the client library needs to reach the plant's database.
struct ConnectionParams {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString sslMode = QStringLiteral("allow");
    int connectTimeoutSeconds = 10;

    bool operator==(const ConnectionParams&) const = default;
};
