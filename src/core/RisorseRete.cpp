/*
 * Builds the tree of network resources on demand. A node asks the supplier for the records below
 * it when its children are first read, wraps each record in a new node and keeps the collection
 * for later reads. The supplier is one function shared by the whole process and held without a
 * lock. Replacing it does not touch nodes already listed, so a new supplier should be installed
 * before the tree is read.
 */
#include "core/RisorseRete.h"

namespace core {

namespace {

FornitoreRisorseRete& fornitore()
{
    // Built at the first call, so the default supplier is there even when none was ever installed.
    static FornitoreRisorseRete f = FornitoreRisorseRetePredefinito();
    return f;
}

}  // namespace

void ImpostaFornitoreRisorseRete(FornitoreRisorseRete f)
{
    // An empty function brings the default supplier back.
    fornitore() = f ? std::move(f) : FornitoreRisorseRetePredefinito();
}

NetResource::NetResource() = default;
NetResource::~NetResource() = default;

void NetResource::ImpostaRecord(const RecordRisorsa& record)
{
    record_ = record;
    // Any record, even an empty one, ends the node's life as a root.
    radice_ = false;
}

NetResources& NetResource::Children()
{
    if (!elencato_)
        ElencaFigli();
    return *figli_;
}

void NetResource::ElencaFigli()
{
    // A new collection replaces the one left by a failed attempt, so a reference taken from that
    // attempt does not outlive the next call of Children.
    figli_ = std::make_unique<NetResources>();
    const auto elenco = fornitore() ? fornitore()(record_, GenereRisorsa::Disco) : std::nullopt;
    if (!elenco)
        return;  // not listed: the next read tries again
    for (const RecordRisorsa& r : *elenco) {
        auto nodo = std::make_shared<NetResource>();
        nodo->ImpostaRecord(r);
        figli_->Aggiungi(nodo);
    }
    // Set only after the supplier has answered. An empty answer counts as listed and is not asked
    // for again.
    elencato_ = true;
}

void NetResource::ElencaStampanti()
{
    if (!figli_)
        figli_ = std::make_unique<NetResources>();
    const auto elenco = fornitore() ? fornitore()(record_, GenereRisorsa::Stampa) : std::nullopt;
    if (!elenco)
        return;
    for (const RecordRisorsa& r : *elenco) {
        if (r.DisplayType != 3)
            continue;
        auto nodo = std::make_shared<NetResource>();
        nodo->ImpostaRecord(r);
        nodo->ImpostaStampante(true);
        figli_->Aggiungi(nodo);
    }
}

int NetResource::ResourceType() const
{
    return stampante_ ? 255 : static_cast<int>(record_.DisplayType);
}

QString NetResource::ResourceTypeName() const
{
    if (stampante_)
        return QStringLiteral("Printer2");
    static const char* const nomi[] = {"Generic", "Domain",     "Server",    "Share",
                                       "File",    "Group",      "Network",   "Root",
                                       "AdminShare", "Directory", "Tree",    "NDSContainer"};
    // The display type is the index into the names, 0 to 11; a higher one gives an empty string.
    if (record_.DisplayType < 12)
        return QString::fromLatin1(nomi[record_.DisplayType]);
    return QString();
}

QString NetResource::ShortName() const
{
    // "\\nas\foto" gives "foto" and "\\nas" gives "nas"; a name without a backslash comes back
    // whole.
    const int i = record_.RemoteName.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? record_.RemoteName : record_.RemoteName.mid(i + 1);
}

NetResource* NetResources::Item(int posizione) const
{
    if (posizione < 1 || posizione > Count())
        return nullptr;
    return elementi_[posizione - 1].get();
}

NetResource* NetResources::Item(const QString& chiave) const
{
    for (const auto& e : elementi_)
        if (e->RemoteName().compare(chiave, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

void NetResources::Remove(int posizione)
{
    if (posizione >= 1 && posizione <= Count())
        elementi_.erase(elementi_.begin() + (posizione - 1));
}

void NetResources::Remove(const QString& chiave)
{
    for (auto it = elementi_.begin(); it != elementi_.end(); ++it)
        if ((*it)->RemoteName().compare(chiave, Qt::CaseInsensitive) == 0) {
            elementi_.erase(it);
            return;
        }
}

void NetResources::Aggiungi(std::shared_ptr<NetResource> nodo)
{
    // Item ignores case, so "\\NAS" after "\\nas" is dropped. This is also what folds the repeated
    // server records of the default supplier into one node.
    if (!nodo || Item(nodo->RemoteName()))
        return;
    elementi_.push_back(std::move(nodo));
}

}  // namespace core
