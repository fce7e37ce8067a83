#pragma once
// The network neighbourhood as a tree: NetResource is one node (a domain,
// server, share ...), NetResources the collection of a node's children,
// listed once on the first read of Children.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core {

// One resource record: scope, type, display type and usage, then the texts.
struct RecordRisorsa {
    std::uint32_t Scope = 0;
    std::uint32_t Type = 0;
    std::uint32_t DisplayType = 0;
    std::uint32_t Usage = 0;
    QString LocalName;
    QString RemoteName;
    QString Comment;
    QString Provider;
};

enum class GenereRisorsa { Disco, Stampa };

// Lists the resources below a record (an empty record for the whole
// network); nullopt when the enumeration cannot be opened.
using FornitoreRisorseRete =
    std::function<std::optional<QList<RecordRisorsa>>(const RecordRisorsa& padre, GenereRisorsa genere)>;
// The program's own: the shares mounted from the network (cifs, smb3, nfs),
// grouped under their servers.
FornitoreRisorseRete FornitoreRisorseRetePredefinito();
void ImpostaFornitoreRisorseRete(FornitoreRisorseRete fornitore);

class NetResources;

class NetResource {
public:
    NetResource();  // a root node: the whole network
    ~NetResource();
    NetResource(const NetResource&) = delete;
    NetResource& operator=(const NetResource&) = delete;

    NetResources& Children();
    QString Comment() const { return record_.Comment; }
    QString LocalName() const { return record_.LocalName; }
    QString Provider() const { return record_.Provider; }
    QString RemoteName() const { return record_.RemoteName; }
    int ResourceType() const;
    QString ResourceTypeName() const;
    QString ShortName() const;

    // Reachable only from within the program.
    void ImpostaRecord(const RecordRisorsa& record);
    void ImpostaStampante(bool stampante) { stampante_ = stampante; }
    bool Radice() const { return radice_; }
    bool Elencato() const { return elencato_; }

private:
    void ElencaFigli();
    void ElencaStampanti();  // the shared printers below the node (nothing calls it)

    RecordRisorsa record_;
    bool radice_ = true;
    bool elencato_ = false;
    bool stampante_ = false;
    std::unique_ptr<NetResources> figli_;
};

class NetResources {
public:
    NetResource* Item(int posizione) const;        // from 1; nullptr when missing
    NetResource* Item(const QString& chiave) const;  // by remote name; nullptr when missing
    int Count() const { return static_cast<int>(elementi_.size()); }
    void Remove(int posizione);
    void Remove(const QString& chiave);
    // Walking the items in order (NewEnum).
    auto begin() const { return elementi_.begin(); }
    auto end() const { return elementi_.end(); }

    // Reachable only from within the program: adds a node keyed by its
    // RemoteName (a key already held keeps its first node).
    void Aggiungi(std::shared_ptr<NetResource> nodo);

private:
    std::vector<std::shared_ptr<NetResource>> elementi_;
};

}  // namespace core
