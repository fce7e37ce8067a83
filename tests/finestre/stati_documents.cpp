// States of the document window and the document search.
#include "finestre/Galleria.h"

#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"

namespace prova {
namespace {

const bool registrati = RegistraStati({
    {"DocumentoNew_E", "", Mostra<documents::DocumentoNew_E>},
    {"CercaDoc", "", Mostra<documents::window::CercaDoc>},
});

}  // namespace
}  // namespace prova
