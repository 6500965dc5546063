// The kitchen's part of the script runner: the request slots, the bar's flag and the purchase bar in a dump.
#include "core/game_root.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "script/script_hooks.h"

namespace snackboard {

namespace {

// Registers two dump sections that read the request bar and the purchase bar and write their state
// as JSON. Both still write their keys when the bar is missing: an empty list and false for the
// requests, null for the purchase. A reader can therefore look up the same top-level keys either
// way.
void DumpRequests(const ScriptContext& context, Json& line) {
    Json slots = Json::array();
    const RequestBar* bar = context.root.requestBar.Get();
    if (bar) {
        for (const auto& item : bar->requestList) {
            // Empty slots are skipped, so an entry's index can differ from its slot's: a filled,
            // an empty and a filled slot give two entries.
            if (item) slots.push_back(Json::array({item->info.type, item->info.level, item->isFinished}));
        }
    }
    line["requests"] = std::move(slots);
    line["requestBarShown"] = bar && bar->isShow;
}

void DumpPurchase(const ScriptContext& context, Json& line) {
    const PurchaseBar* bar = context.root.purchaseBar.Get();
    if (!bar) {
        line["purchase"] = nullptr;
        return;
    }
    Json purchase = Json::object();
    purchase["isCountingDown"] = bar->isCountingDown;
    purchase["fill"] = bar->foodProgress ? bar->foodProgress->fillAmount : 0.0f;
    purchase["priceText"] = bar->foodCoinText ? bar->foodCoinText->GetText() : std::string();
    // Without a price text the colour reads "white", and IsPriceRed is not asked.
    bool red = bar->foodCoinText && bar->IsPriceRed();
    purchase["priceColor"] = red ? "red" : "white";
    purchase["tutorialClickCount"] = bar->tutorialClickCount;
    line["purchase"] = std::move(purchase);
}

}  // namespace

void AddKitchenScriptHooks(ScriptHooks& hooks) {
    hooks.AddDumpSection("requests", DumpRequests);
    hooks.AddDumpSection("purchase", DumpPurchase);
}

}  // namespace snackboard
