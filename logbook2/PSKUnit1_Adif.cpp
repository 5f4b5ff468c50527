// The logbook window's way into the ADIF window.
#include "PSKUnit1.h"
#include "QOR_ADIF.h"

namespace zent::log2 {

void TForm1::setAdifWindow(TADIFform* adif) {
    adif_ = adif;
    adif_->setMainWindow(this, [this] { return store_.isOpen() ? store_.path() : QString(); });
    if (svc_.country)
        adif_->setEntityOfCall([country = svc_.country](const QString& call) -> std::optional<CallEntity> {
            CountryInfo info;
            if (call.isEmpty() || !country(call, info)) return std::nullopt;
            return CallEntity{info.name, info.cq, info.itu, info.prefix};
        });
    for (QAction* a : {CreateADIF1, ConvertADIF1}) a->setEnabled(true);
}

namespace {
// This window steps aside while the ADIF window works (leaving that one shows
// it again); both items stay off for the rest of the run.
void handOver(TForm1& main) {
    main.hide();
    main.CreateADIF1->setEnabled(false);
    main.ConvertADIF1->setEnabled(false);
}
} // namespace

void TForm1::CreateADIF1Click() {
    if (!adif_) return;
    adif_->openForExport();
    handOver(*this);
}

void TForm1::ConvertADIF1Click() {
    if (!adif_) return;
    adif_->openForImport();
    handOver(*this);
}

} // namespace zent::log2
