#pragma once
// The notifications screen: the overlay "systemnotifications" over the city scene. Its list begins
// with a help entry that opens a mail to the support team; the data server's notifications follow
// in the server's order. A notification may carry one gift (money, gold or a building), which can
// be collected once: money and gold are credited on the spot, a building is handed to the city
// scene to be placed free of charge (result "buildingFromNotification"). A notification without a
// gift, or whose gift was collected, may carry a web link that a tap opens.
//
// Server data is outside input: a notification whose expiry date has passed is not shown, one
// meant for players signed in is shown only to a city linked to a sign-in, a gift is offered only
// for a whole amount within the limits below or a building of the catalogue, and only http and
// https links are opened.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "online/notificationrules.hpp"
#include "online/serverrecords.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace notificationlimits {
inline constexpr double maxMoney = 100000000;
inline constexpr double maxGold = 10000;
inline constexpr double helpRowHeight = 130;
inline constexpr double minRowHeight = 140;
}  // namespace notificationlimits

struct NotificationGift {
    enum class Kind { None, Money, Gold, Building };
    Kind kind = Kind::None;
    double amount = 0;     // money or gold
    std::string building;  // a building's code
    explicit operator bool() const { return kind != Kind::None; }
};

// The help entry, always first (id 1).
NotificationRow helpNotification();
// The one gift a notification offers, whether collected or not: money when its amount checks,
// else gold, else a building of the catalogue; none for a notification without a whole id above 0.
NotificationGift giftOf(const NotificationRow& row);
// Whether the quoted id occurs in gameStats.notificationsCollected ('1' is not in '12').
bool isNotificationCollected(double id);
// Appends the quoted id to gameStats.notificationsCollected (after a comma unless it is empty).
void recordNotificationCollected(double id);
// The table row's height: the text laid out 750 wide at size 17, plus 50, at least 140.
double notificationRowHeight(const NotificationRow& row);
// The icon of a link row from the words in `imageurl` ("" for the placeholder).
std::string notificationIcon(const std::string& imageurl);

class SystemNotifications final : public Scene {
  public:
    enum class RowKind { Gift, Link, Plain };

    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

    // Asks the server; its answer fills the list.
    void loadNotifications();
    // COLLECT of the entry at `index` (1-based position in the list).
    void onCollect(int index);
    // A tap on a link row.
    void onRowTap(int index);
    // The close icon.
    void close();

    RowKind kindOf(int index) const;
    const std::vector<NotificationRow>& notificationList() const { return list_; }
    const engine::widgets::TableViewPtr& table() const { return table_; }

  private:
    void receive(const std::optional<std::vector<NotificationRow>>& rows);
    void addRow(int index, double height);
    void renderRow(engine::widgets::RowEvent& e);
    void showCollected(engine::Group* row);

    engine::GroupPtr root_;
    engine::widgets::TableViewPtr table_;
    std::vector<NotificationRow> list_;
    std::vector<int> used_;  // entries whose COLLECT has acted in this opening
};

}  // namespace gridmere
