// The network resource tree over a fake enumeration.
#include "core/RisorseRete.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Installs a fake provider that returns records for a given parent, then walks the tree from the
// root to a server and its share. Children are requested from the provider on first use and kept
// after a successful listing. The provider refers to local variables of the test, so it has to be
// removed before the test ends.
RecordRisorsa record(const char* remoto, std::uint32_t tipo)
{
    RecordRisorsa r;
    r.RemoteName = QString::fromUtf8(remoto);
    r.DisplayType = tipo;
    return r;
}

}  // namespace

TEST(RisorseRete, ListsChildrenOnceAndNamesThem)
{
    // Counts the provider calls, which shows when a listing is reused.
    int elenchi = 0;
    bool apribile = false;
    ImpostaFornitoreRisorseRete([&](const RecordRisorsa& padre, GenereRisorsa) -> std::optional<QList<RecordRisorsa>> {
        ++elenchi;
        // No value means that the parent cannot be opened, which is different from an empty list.
        if (!apribile)
            return std::nullopt;
        if (padre.RemoteName.isEmpty())
            return QList<RecordRisorsa>{record("\\\\SERVER", 2), record("\\\\NAS", 2), record("\\\\nas", 2)};
        return QList<RecordRisorsa>{record("\\\\SERVER\\Condivisa", 3)};
    });
    NetResource radice;
    EXPECT_TRUE(radice.Radice());
    EXPECT_EQ(radice.Children().Count(), 0);  // cannot be opened: not listed
    apribile = true;
    NetResources& figli = radice.Children();
    // The failed attempt was not remembered, so the second request asked the provider again.
    EXPECT_EQ(elenchi, 2);
    ASSERT_EQ(figli.Count(), 2);              // the same key kept once
    // Positions start at 1. Text keys ignore letter case, and an unknown key or position gives a
    // null pointer.
    EXPECT_EQ(figli.Item(1)->ShortName(), QStringLiteral("SERVER"));
    EXPECT_EQ(figli.Item(QStringLiteral("\\\\nas")), figli.Item(2));
    EXPECT_EQ(figli.Item(3), nullptr);
    EXPECT_EQ(figli.Item(QStringLiteral("\\\\ALTRO")), nullptr);
    radice.Children();
    EXPECT_EQ(elenchi, 2);                    // listed once

    NetResource* server = figli.Item(1);
    EXPECT_FALSE(server->Radice());
    EXPECT_EQ(server->ResourceTypeName(), QStringLiteral("Server"));
    NetResource* share = server->Children().Item(1);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->ShortName(), QStringLiteral("Condivisa"));
    EXPECT_EQ(share->ResourceType(), 3);
    EXPECT_EQ(share->ResourceTypeName(), QStringLiteral("Share"));

    // The printer mark takes precedence over the share's own type, 3.
    share->ImpostaStampante(true);
    EXPECT_EQ(share->ResourceType(), 255);
    EXPECT_EQ(share->ResourceTypeName(), QStringLiteral("Printer2"));

    // A type without a known name gives an empty text.
    RecordRisorsa strano = record("X", 12);
    NetResource n;
    n.ImpostaRecord(strano);
    EXPECT_EQ(n.ResourceTypeName(), QString());
    figli.Remove(1);
    EXPECT_EQ(figli.Count(), 1);
    ImpostaFornitoreRisorseRete({});
}
