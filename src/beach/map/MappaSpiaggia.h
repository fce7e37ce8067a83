#pragma once
// The beach map of the main window: every place is an element of the picture
// array Articolo, with its overlays (number, searched customer's name,
// payment mark, ending arrow, daily, seasonal and to-confirm marks) at the
// same index in arrays of their own. Element n of every array belongs to the
// n-th place drawn since the last clearing; elements are created when first
// needed, hidden by the clearing and taken up again by the next drawing.
//
// The map is a graphics view laid under the window's controls, covering its
// whole inside; positions and sizes are twips of the window's inside, as the
// rest of the window's controls.

#include "beach/map/DatiMappa.h"
#include "beach/map/Periodo.h"
#include "beach/map/Scala.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPixmap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QGraphicsScene;

namespace beach::map {

enum class Matrice {
    Articolo,
    Numero,
    NomeCliente,
    PallinaVerde,
    PallinaGialla,
    PallinaRossa,
    PallinaVerdeGialla,
    PallinaVerdeRosso,
    PallinaGialloRosso,
    PallinaVerdeGialloRosso,
    Freccia,
    Giornaliero,
    Stagionale,
    PrenotazioniDaConfermare,
};
constexpr int NumeroMatrici = 14;
QString NomeMatrice(Matrice m);

// The pictures of the marks, 14 x 14 pixels (210 x 210 twips): also the
// pictures of the payment legend and of the to-confirm sample.
QPixmap ImmagineMarca(Matrice m);

// The array a payment code selects ("100" PallinaVerde ...); nothing for "000".
std::optional<Matrice> MatricePagamento(const QString& codice);

// One element of an array, in twips of the window's inside.
class ElementoMappa : public QGraphicsItem {
public:
    ElementoMappa(Matrice matrice, int index);
    // With the picture of its mark made already (one for all the elements
    // of a mark array).
    ElementoMappa(Matrice matrice, int index, const QPixmap& marca);

    Matrice matrice() const { return matrice_; }
    int Index() const { return index_; }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { setVisible(v); }
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void Move(double left, double top, double width = -1, double height = -1);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);  // labels size themselves to their caption
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    void SetPicture(const QPixmap& p);
    bool Etichetta() const { return matrice_ == Matrice::Numero || matrice_ == Matrice::NomeCliente; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void adatta();
    Matrice matrice_;
    int index_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString caption_;
    QPixmap picture_;
};

// What the drawing of each place looks at besides the sets of the refresh.
struct OpzioniDisegno {
    bool Numeri = false;           // mVisualizzaNumeri
    bool CercaCliente = false;     // mVisualizzaCercaCliente
    QString TestoCercaCliente;     // the text of CercaCliente
    bool Pagamenti = false;        // mVisualizzaPagamenti
    bool Scadenza = false;         // mVisualizzaPrenotazioniInScadenza
    bool Giornalieri = false;      // mVisualizzaGiornalieri
    bool Stagionali = false;       // mVisualizzaStagionali
    bool DaConfermare = false;     // mPrenotazioniDaConfermare
    Periodo periodo;               // the pickers Dal and Al
    std::optional<Periodo> stagioneAnnoDal;  // the season of the year of Dal
    QString PercorsoImmagini;      // PercorsoImmaginiSpiaggia, with its closing separator
};

class MappaSpiaggia : public QGraphicsView {
    Q_OBJECT
public:
    explicit MappaSpiaggia(QWidget* parent);
    ~MappaSpiaggia() override;

    // Element `index` of an array; nullptr when it was never created.
    ElementoMappa* Elemento(Matrice m, int index) const;
    ElementoMappa* Articolo(int index) const { return Elemento(Matrice::Articolo, index); }
    // The highest index created in an array (0 when none).
    int UBound(Matrice m) const;

    // ---- the drawing -----------------------------------------------------------
    // Hides every element of every array and resets the counters and the
    // picture cache. ArticoliDisegnati is left as it is.
    void PulisciSpiaggia();
    // Draws every place of the layout free or occupied, in the layout's order.
    // Nothing is drawn when the layout could not be read.
    void DisegnaStruttura(const DatiMappa& dati, const Scala& scala, const OpzioniDisegno& opzioni);
    // Puts one place on the map (stato "Libero" or "Occupato"; dataDal/dataAl:
    // the days of the booking row found for an occupied place, "dd/MM/yyyy").
    void DisegnaArticolo(const QString& CodiceArticolo, int X, int Y, const QString& Stato,
                         const QString& NumeroArticolo, const QString& TipoDisegno, const QString& dataDal,
                         const QString& dataAl);

    int NumeroArticoliDisegnati() const { return numeroArticoliDisegnati_; }
    // The place index table: row n gives the type code (column 1) and the
    // number (column 2) of the place drawn by element n; "" for a row never
    // written. Rows are overwritten by later drawings and never cleared.
    QString ArticoliDisegnati(int n, int colonna) const;
    int RigheArticoliDisegnati() const { return static_cast<int>(disegnati_.size()); }

    // A picture file was missing in some drawing since the map was created.
    bool ImmaginiMancanti() const { return immaginiMancanti_; }
    // Picture files read since the map was created.
    int LettureImmagini() const { return letture_; }

    // The window's background picture, drawn at the top left under the places.
    void SetSfondo(const QPixmap& p);
    const QPixmap& Sfondo() const { return sfondo_; }

    // Clicks on elements, forwarded to the place's index as each array does;
    // a click on no element is a click on the window's background.
    std::function<void(int Index)> ArticoloClick, ArticoloDblClick;
    std::function<void()> SfondoClick;

    // For tests: the click and double click on an element, as the mouse gives them.
    void CliccaElemento(Matrice m, int index);
    void DoppioClickElemento(Matrice m, int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    ElementoMappa* Carica(Matrice m, int index);
    void disegnaArticolo(const QString& CodiceArticolo, int X, int Y, bool libero, const QString& NumeroArticolo,
                         const QDate& dal, const QDate& al, const ChiavePosto& posto);
    ElementoMappa* elementoIn(const QPoint& p) const;
    void portaDavanti(ElementoMappa* e);
    void click(const ElementoMappa* e);
    void doppioClick(const ElementoMappa* e);

    QGraphicsScene* scena_;
    std::array<std::vector<ElementoMappa*>, NumeroMatrici> matrici_;
    std::vector<std::array<QString, 2>> disegnati_;
    int numeroArticoliDisegnati_ = 0;
    QString ultimoPercorsoImmagine_;
    int ultimoIndiceImmagine_ = 0;
    // Whether each picture file is there, looked at once in a drawing.
    QHash<QString, bool> fileImmagini_;
    // The last place's type and state, with the picture path and whether its
    // file is there: the layout comes by type, so places of one type follow
    // each other.
    const TipologiaArticolo* ultimoTipo_ = nullptr;
    bool ultimoLibero_ = false;
    QString ultimoPercorsoTipo_;
    bool ultimoFileTipo_ = true;
    bool immaginiMancanti_ = false;
    int letture_ = 0;
    double z_ = 1;
    QPixmap sfondo_;
    // Each mark array's picture, made when its first element is.
    std::array<QPixmap, NumeroMatrici> marche_;
    const ElementoMappa* premuto_ = nullptr;
    bool premutoSfondo_ = false;

    // The refresh's state the drawing reads.
    const DatiMappa* dati_ = nullptr;
    Scala scala_;
    OpzioniDisegno opzioni_;
};

}  // namespace beach::map
