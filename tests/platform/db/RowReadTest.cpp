// A row's column read at once gives what its separate readings give, for
// every way SQLite stores a value.
#include "DbFixture.h"

// Selects one row of ten literals covering Null, integers, reals, texts and blobs, and checks for
// each column that the single Read agrees with the separate readings of storage, integer, real and
// bytes. Empty values must stay distinct from Null, and a column past the end must raise.
TEST_F(DbTest, ALettaUnaVoltaComeLeLettureSeparate)
{
    size_t righe = 0;
    d.ForEachRow(QStringLiteral("SELECT NULL, 7, -9223372036854775807 - 1, 2.5, -0.0, 'testo', '', x'00ff10', x'',"
                                " 'è€'"),
                 {}, [&](const db::Row& r) {
                     ++righe;
                     for (int c = 0; c < r.FieldCount(); ++c) {
                         SCOPED_TRACE(c);
                         const db::Row::Stored v = r.Read(c);
                         EXPECT_EQ(v.storage, r.StorageOf(c));
                         EXPECT_EQ(v.integer, r.Integer(c));
                         // 0.0 and -0.0 compare equal, so the sign is checked on its own.
                         EXPECT_EQ(std::signbit(v.real), std::signbit(r.Real(c)));
                         EXPECT_EQ(v.real, r.Real(c));
                         const QByteArrayView b = r.Bytes(c);
                         EXPECT_EQ(v.bytes.isNull(), b.isNull());
                         EXPECT_EQ(v.bytes.toByteArray(), b.toByteArray());
                     }
                     EXPECT_EQ(r.Read(5).bytes, QByteArrayView("testo"));
                     EXPECT_FALSE(r.Read(6).bytes.isNull());  // an empty text is a text
                     EXPECT_EQ(r.Read(7).bytes.size(), 3);
                 });
    // Shows that the callback, and so its checks, ran once.
    EXPECT_EQ(righe, 1u);
    EXPECT_NE(errorOf([&] { d.ForEachRow(QStringLiteral("SELECT 1"), {}, [](const db::Row& r) { r.Read(1); }); }), 0);
}
