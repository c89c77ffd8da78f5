// The hub's trades: what each costs or pays and when it is refused, the shop's browsing texts,
// buying a vehicle into the roster, refuelling and rewarded videos, and the save button.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "hub_fixture.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "farming/farm_ground.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// Describes one scene object as JSON. The components default to an explicit empty array, and no
// children key is written, so a caller that needs children has to add them.
Json Named(const std::string& name, Json components = Json::array(), bool active = true) {
  return {{"name", name}, {"active", active}, {"components", std::move(components)}};
}

// Extends the hub's map with what trading needs. Tests call OpenShop first, then set money and
// stock on the hub directly and call its operations.
class Trading : public HubWorld {
 protected:
  // The map with a shop of `prices.size()` offers (vehicles "/Offer0".., inactive), its price
  // line and buy button, a no-video panel and a roster on the camera.
  void OpenShop(const std::vector<int>& prices) {
    // The callback edits the map's description and captures by reference, so it relies on running
    // before OpenMap returns. Prices of {1000, 20000} give "/Offer0" at 1000 and "/Offer1" at
    // 20000.
    OpenMap([&](Json& objects) {
      // The edits assume that the first object is the camera and its first component the hub.
      // Adding objects at the end keeps that position.
      Json& fields = objects[0]["components"][0]["fields"];
      Json offers = Json::array();
      for (size_t i = 0; i < prices.size(); ++i) {
        const std::string name = "Offer" + std::to_string(i);
        // Json::array keeps the component list a list even with a single entry.
        objects.push_back(Named(name, Json::array({{{"type", "CarController"}}}), false));
        offers.push_back({{"price", prices[i]}, {"Vehicle", "/" + name}});
      }
      fields["vehiclesSetting"] = offers;
      fields["buyVehiclePriceUI"] = "/Canvas/Shop/Price";
      fields["buyButton"] = "/Canvas/Shop/Buy";
      fields["noVideoPanel"] = "/Canvas/NoVideo";
      fields["gamePanels"]["noWoodPanel"] = "/Canvas/NoWood";
      fields["vehicleGUI"] = "/Main Camera";
      // The roster goes on the same object as the hub, which is why the vehicleGUI path above
      // names the camera.
      objects[0]["components"].push_back({{"type", "VehicleGUI"}});
      for (Json& o : objects)
        if (o["name"] == "Canvas") {
          // Both panels are added before the loop below takes references to the children, because
          // growing the array during that loop would invalidate them.
          o["children"].push_back(Named("NoVideo", Json::array(), false));
          o["children"].push_back(Named("NoWood", Json::array(), false));
          for (Json& c : o["children"])
            if (c["name"] == "Shop") c["children"].push_back(Named("Buy"));
        }
    });
  }
  std::string PriceLine() const { return TextAt("/Canvas/Shop/Price"); }
  // Hides a panel left open by an earlier refusal, so that the next check sees only what the next
  // operation did.
  void Dismiss(const std::string& panel) { Object(panel).SetActive(false); }
};

// Each row sets the money, runs one operation and compares the money, one count and the no-money
// panel.
TEST_F(Trading, PricesYieldsAndRefusals) {
  struct Case {
    const char* what;
    std::function<void(GameUI&)> op;
    int money;
    int expectedMoney;
    std::function<int(GameUI&)> count;  // the count or stock the trade changes
    int expectedCount;
    bool noMoney;
  };
  // The refusal rows hold one less than the price: 499 against 500 for a cow, 14 against 15 for a
  // chicken. A sheep takes 350, so 1000 becomes 650.
  const Case cases[] = {
      {"cow", [](GameUI& h) { h.BuyCows(); }, 500, 0, [](GameUI& h) { return h.animals.cows; }, 1, false},
      {"cow short", [](GameUI& h) { h.BuyCows(); }, 499, 499, [](GameUI& h) { return h.animals.cows; }, 0, true},
      {"chicken", [](GameUI& h) { h.BuyChikens(); }, 15, 0, [](GameUI& h) { return h.animals.chikens; }, 1, false},
      {"chicken short", [](GameUI& h) { h.BuyChikens(); }, 14, 14, [](GameUI& h) { return h.animals.chikens; }, 0, true},
      {"sheep", [](GameUI& h) { h.BuySheeps(); }, 1000, 650, [](GameUI& h) { return h.animals.sheeps; }, 1, false},
      {"cow at 99 pays, the hub clamps later",
       [](GameUI& h) {
         // The stock is set inside the operation because the loop resets the animals just before
         // calling it. 600 less 500 leaves 100, and the count is read before any frame runs.
         h.animals.cows = 99;
         h.BuyCows();
       },
       600, 100, [](GameUI& h) { return h.animals.cows; }, 100, false},
      {"37 eggs",
       [](GameUI& h) {
         // A sale empties the whole stock: 37 eggs at 1 each pay 37.
         h.animals.egges = 37;
         h.SellEgges();
       },
       0, 37, [](GameUI& h) { return h.animals.egges; }, 0, false},
      {"200 cheese",
       [](GameUI& h) {
         // At 12 each, 200 cheese pay 2400; the milk row below sells 3 at 10 each on top of 5,
         // giving 35.
         h.animals.cheese = 200;
         h.SellCheese();
       },
       0, 2400, [](GameUI& h) { return h.animals.cheese; }, 0, false},
      {"milk", [](GameUI& h) { h.animals.milk = 3; h.SellMilk(); }, 5, 35, [](GameUI& h) { return h.animals.milk; }, 0, false},
      {"no milk", [](GameUI& h) { h.SellMilk(); }, 5, 5, [](GameUI& h) { return h.animals.milk; }, 0, false},
      {"free money", [](GameUI& h) { h.RewardFreeCoin(); }, 1, 2001, [](GameUI&) { return 0; }, 0, false},
  };
  OpenShop({100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One hub serves all the rows, so stock, money and panel are put back before each operation.
    hub->animals = AnimalsStatus{};
    hub->myMoney = c.money;
    Dismiss("/Canvas/NoMoney");
    c.op(*hub);
    EXPECT_EQ(hub->myMoney, c.expectedMoney);
    EXPECT_EQ(c.count(*hub), c.expectedCount);
    EXPECT_EQ(Shown("/Canvas/NoMoney"), c.noMoney);
  }
}

// Walks the offer number through 0, 1, 2, 0, 2, 1, so both ends wrap and the bought entry is
// reached from either side. Its line differs between NextVehicle and PreviousVehicle, hence the
// exact comparisons.
TEST_F(Trading, BrowsingWrapsAndNamesBoughtEntriesByDirection) {
  OpenShop({1000, 2000, 3000});
  // The flag is set directly, which leaves the money and the roster out of this test.
  hub->vehiclesSetting[1].Bought = true;
  hub->NextVehicle();
  EXPECT_EQ(hub->DefVehicleNumber, 1);
  EXPECT_EQ(PriceLine(), "PURCHASED !");
  EXPECT_FALSE(Shown("/Canvas/Shop/Buy"));
  hub->NextVehicle();
  EXPECT_EQ(PriceLine(), "PRICE: 3000$");
  EXPECT_TRUE(Shown("/Canvas/Shop/Buy"));
  hub->NextVehicle();  // past the last comes the first
  EXPECT_EQ(hub->DefVehicleNumber, 0);
  EXPECT_EQ(hub->DefVehicle.price, 1000);
  hub->PreviousVehicle();  // before the first comes the last
  EXPECT_EQ(hub->DefVehicleNumber, 2);
  hub->PreviousVehicle();
  EXPECT_EQ(PriceLine(), "PURCHHASED !");
}

// With a single entry both wraps land on 0 again, and the price line still has to be written.
TEST_F(Trading, OneOfferStaysOnShowBothWays) {
  OpenShop({5000});
  hub->NextVehicle();
  EXPECT_EQ(hub->DefVehicleNumber, 0);
  hub->PreviousVehicle();
  EXPECT_EQ(hub->DefVehicleNumber, 0);
  EXPECT_EQ(PriceLine(), "PRICE: 5000$");
}

TEST_F(Trading, BuyingTheExactPriceLeavesOneAndBringsTheVehicleIntoTheRoster) {
  OpenShop({1000, 20000});
  VehicleGUI* roster = world.FindByPath("/Main Camera")->GetComponent<VehicleGUI>();
  ASSERT_NE(roster, nullptr);
  // Taken before buying, so the check counts one added vehicle whatever the roster held at the
  // start.
  const size_t before = roster->vehciles.size();
  hub->myMoney = 19999;
  // BuyVehicle takes no argument and buys the offer on show, so the second entry is browsed to
  // first. The refusal leaves it on show for the second attempt.
  hub->NextVehicle();
  hub->BuyVehicle();
  EXPECT_TRUE(Shown("/Canvas/NoMoney"));
  EXPECT_EQ(hub->myMoney, 19999);
  EXPECT_FALSE(Object("/Offer1").activeSelf());

  hub->myMoney = 20000;
  hub->BuyVehicle();
  EXPECT_EQ(hub->myMoney, 1);
  EXPECT_TRUE(hub->vehiclesSetting[1].Bought);
  EXPECT_TRUE(Object("/Offer1").activeSelf());
  ASSERT_EQ(roster->vehciles.size(), before + 1);
  // Comparing addresses proves that the offered object itself joins the roster, not a copy of it.
  EXPECT_EQ(roster->vehciles.back().get(), &Object("/Offer1").transform());
  EXPECT_EQ(PriceLine(), "PURCHHASED !");
  EXPECT_FALSE(Shown("/Canvas/Shop/Buy"));
}

// The limit is inclusive: 499 is refused and 500 is spent to 0. Unlike the pause menu's refill, a
// refusal here opens no panel.
TEST_F(Trading, PaidRefillNeedsFiveHundredAndSaysNothingWithout) {
  OpenShop({1});
  hub->myMoney = 499;
  hub->RefillInGame();
  EXPECT_EQ(hub->myMoney, 499);
  EXPECT_FALSE(hub->refilling);
  EXPECT_FALSE(Shown("/Canvas/NoMoney"));
  hub->myMoney = 500;
  hub->RefillInGame();
  EXPECT_EQ(hub->myMoney, 0);
  EXPECT_TRUE(hub->refilling);
}

TEST_F(Trading, WithoutAVideoTheRewardedRequestsSaySoAndPayNothing) {
  OpenShop({1});
  hub->myMoney = 10;
  hub->GetFreeMoney();
  hub->RefillingFuel2x();
  EXPECT_TRUE(Shown("/Canvas/NoVideo"));
  EXPECT_EQ(hub->myMoney, 10);
  EXPECT_FALSE(hub->refilling);
  hub->RefillingFuel();  // the interstitial refill never waits for an ad
  EXPECT_TRUE(hub->refilling);
}

TEST_F(Trading, SavingLocksTheButtonUntilThePauseMenuOpensAgain) {
  OpenShop({1});
  // Switched on first, so that finding it off afterwards can only be the work of SaveGame.
  Object("/Canvas/Pause/Save").GetComponent<Button>()->interactable = true;
  hub->SaveGame();
  EXPECT_EQ(TextAt("/Canvas/Pause/Save/Label"), "YOU SAVED THE GAME");
  EXPECT_FALSE(Object("/Canvas/Pause/Save").GetComponent<Button>()->interactable);
  hub->PuasedLevel();
  EXPECT_EQ(TextAt("/Canvas/Pause/Save/Label"), "SAVE GAME");
  EXPECT_TRUE(Object("/Canvas/Pause/Save").GetComponent<Button>()->interactable);
}

// The field for sale is not passed to BuyFarm but read from the shared statics. The price is
// inclusive: 49999 is refused, 50000 leaves 0.
TEST_F(Trading, TheOfferedFieldCostsFiftyThousand) {
  OpenShop({1});
  FarmGround* field = Object("/Field2").GetComponent<FarmGround>();
  ASSERT_NE(field, nullptr);
  // Locked by hand so that the purchase has something to unlock.
  field->Locked = true;
  hub->myMoney = 60000;
  hub->BuyFarm();  // no field on offer: nothing is sold, nothing is paid
  EXPECT_EQ(hub->myMoney, 60000);
  Statics().currentFarm = Ref<FarmGround>::Bind(field, *field);
  hub->myMoney = 49999;
  hub->BuyFarm();
  EXPECT_TRUE(Shown("/Canvas/NoMoney"));
  EXPECT_TRUE(field->Locked);
  hub->myMoney = 50000;
  hub->BuyFarm();
  EXPECT_FALSE(field->Locked);
  EXPECT_EQ(hub->myMoney, 0);
}

// Loading needs at least 10 woods, a hitched trailer with nothing on it, and a tractor or the car
// driving. Each refused row breaks exactly one of these conditions.
TEST_F(Trading, WoodLoadsOnlyAFullStackOntoAnEmptyTowedTrailer) {
  OpenShop({1});
  VehicleGUI* roster = world.FindByPath("/Main Camera")->GetComponent<VehicleGUI>();
  SceneObject& trailerObject = world.CreateObject("Trailer");
  TrailerController& trailer = trailerObject.AddComponent<TrailerController>();
  trailer.SetEnabled(false);  // its running gear is not under test
  SceneObject& carObject = world.CreateObject("Towing");
  CarController& car = carObject.AddComponent<CarController>();
  car.SetEnabled(false);
  // LoadTrailerWood takes no argument, so the driven vehicle is supplied through the roster.
  roster->carScript = Ref<CarController>(&car);
  // Sets the mode and the link to the trailer together, so that the car never claims a trailer it
  // has no reference to.
  auto tow = [&](FarmingVehcile kind, bool hitched) {
    car.farmingVehcile = kind;
    car.farmingComponentMode = hitched ? FarmingComponentMode::Trailer : FarmingComponentMode::Empty;
    car.connectedVehicle = hitched ? Ref<Transform>(&trailerObject.transform()) : Ref<Transform>();
  };
  struct Case {
    const char* what;
    int woods;
    FarmingVehcile kind;
    bool hitched;
    int load;
    bool loads;
  } cases[] = {
      {"a tractor with an empty trailer", 10, FarmingVehcile::Tractor, true, 0, true},
      {"the car with an empty trailer", 10, FarmingVehcile::Car, true, 0, true},
      {"nine units of wood", 9, FarmingVehcile::Tractor, true, 0, false},
      {"grain still on the trailer", 10, FarmingVehcile::Tractor, true, 12, false},
      {"the combine driven", 10, FarmingVehcile::Combine, true, 0, false},
      {"no trailer hitched", 10, FarmingVehcile::Tractor, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object("/Canvas/NoWood").SetActive(false);
    // The same trailer is reused, so a load left by the previous row must be cleared first.
    trailer.haveWoods = false;
    trailer.HarvestStatus = c.load;
    hub->currentWoods = c.woods;
    tow(c.kind, c.hitched);
    hub->LoadTrailerWood();
    EXPECT_EQ(trailer.haveWoods, c.loads);
    // A successful load fills the trailer to 100; a refusal keeps what was there, such as the 12
    // of grain.
    EXPECT_EQ(trailer.HarvestStatus, c.loads ? 100 : c.load);
    EXPECT_EQ(Shown("/Canvas/NoWood"), !c.loads);
    EXPECT_EQ(hub->currentWoods, c.woods) << "the stock is only the gate";
  }
}

}  // namespace
}  // namespace furrow::test
