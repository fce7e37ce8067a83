#pragma once
// The editing side of the document window DocumentoNew_E: the header panels
// (customer, payment terms, bank, accompanying data, destination, carrier,
// link to the booking or entries), the rows editor and the article picker,
// the layout by document type, the prints and the search window. The window
// creates one LatoEditing right after its controls; it wires the events of
// the controls it owns and keeps the state of its own.
//
// The window's model (src/documents/model) calls the editing side through
// the members of DocumentoNew_E declared under "the editing side's
// procedures" (defined in this folder) and through the hooks below.

#include <QString>

namespace documents {
class DocumentoNew_E;
}

namespace documents::window {

class LatoEditing {
public:
    explicit LatoEditing(DocumentoNew_E& finestra);
    ~LatoEditing();
    LatoEditing(const LatoEditing&) = delete;
    LatoEditing& operator=(const LatoEditing&) = delete;

    // Called by the window's Form_Load before it starts the first document.
    void AllaApertura();
    // Called by the window's Form_Unload.
    void AllaChiusura();
    // Called by the window's Form_QueryUnload (the close box, the program's end).
    void AllaRichiestaChiusura(int& Cancel, int UnloadMode);

private:
    DocumentoNew_E& w;
};

}  // namespace documents::window
