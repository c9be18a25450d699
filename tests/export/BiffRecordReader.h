#pragma once
// Reads a Workbook stream back as its records for the tests: each record's type, where its
// header starts and its data, each checked to lie within the stream and the BIFF8 limit.

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

struct BiffRecord
{
    quint16 type;
    qsizetype at; // of the header
    QByteArray data;
};

inline void SplitRecords(const QByteArray &s, std::vector<BiffRecord> &out)
{
    for (qsizetype at = 0; at < s.size();) {
        ASSERT_LE(at + 4, s.size());
        const quint16 type = qFromLittleEndian<quint16>(s.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(s.constData() + at + 2);
        ASSERT_LE(length, 8224) << "record " << type << " at " << at;
        ASSERT_LE(at + 4 + length, s.size());
        out.push_back({type, at, s.mid(at + 4, length)});
        at += 4 + length;
    }
}

inline quint16 U16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
inline quint32 U32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
