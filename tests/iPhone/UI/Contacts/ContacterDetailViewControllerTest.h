/*
 * Opens detail screens for the cases and reduces what they show to plain values that can be
 * compared in one expectation. The row helpers ask the table for a cell and search its content
 * view for buttons, while rowNames reads the screen's sections without touching the table. Nothing
 * is kept between calls, so a result describes the screen only at the moment of asking.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/ContacterDetailViewController.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/AddressBook/VCardReader.h"
#include "Platform/AddressBook/VCardWriter.h"
#include "Platform/AddressBookUI/UnknownPersonViewController.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "iPhone/UI/Contacts/ContactBookPerson.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"
#include "tests/support/DrawnCorners.h"

// The fixture of the ContacterDetailViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Contacts that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
namespace L = AddressBookLabels;
// These x positions also serve as the identity of the buttons: the helpers below tell SMS from
// conversation by nothing else.
constexpr double kSms = ContacterDetailViewController::kSmsButtonX;
constexpr double kChat = ContacterDetailViewController::kChatButtonX;

class ContacterDetailViewControllerTest : public test::PersonalContactsFixture {
protected:
    std::shared_ptr<ContacterDetailViewController> open(std::shared_ptr<HVModelContact> shown, bool groupMember = false) {
        auto detail = std::make_shared<ContacterDetailViewController>();
        // Both settings are made before the push, so the screen already knows its contact and mode
        // when it is shown.
        detail->setContacterData(std::move(shown));
        detail->setIsGroupMembers(groupMember);
        push(detail);
        return detail;
    }
    // A card the service returned for a group member: the contact's only content, no contact id.
    static std::shared_ptr<HVModelContact> memberCard(const std::string& name, HVModelContactCard::WayList ways) {
        auto card = std::make_shared<HVModelContactCard>();
        card->setAlias(name);
        card->setContactWayList(std::move(ways));
        auto made = std::make_shared<HVModelContact>();
        // The content goes into the actived card, whereas the cases reach a stored contact's
        // content through inActivedCard.
        made->setActivedCard(card);
        return made;
    }
    // Puts "|" after each section, the last included, and "?" for a way without a name. One
    // section with a single 手机 row gives {"手机", "|"}.
    static std::vector<std::string> rowNames(const ContacterDetailViewController& detail) {
        std::vector<std::string> names;
        for (const auto& section : detail.sections()) {
            for (const auto& way : section) names.push_back(way->name().value_or("?"));
            names.push_back("|");
        }
        return names;
    }
    // The row's buttons (SMS, conversation) as their pictures' names are not kept: by x.
    static std::vector<double> rowButtonsX(ContacterDetailViewController& detail, NSIndexPath indexPath) {
        std::vector<double> xs;
        const auto cell = detail.detailTableView()->cellForRowAtIndexPath(indexPath);
        // Keeps a missing cell apart from a cell without buttons, which gives an empty list.
        if (!cell) return {-1};
        for (const auto& button : test::findViews<UIButton>(cell->contentView())) xs.push_back(button->frame().origin.x);
        return xs;
    }
    // The row must have a cell. The position is compared exactly, so pass kSms or kChat; the
    // result is null when no button starts there.
    std::shared_ptr<UIButton> rowButton(ContacterDetailViewController& detail, NSIndexPath indexPath, double x) {
        const auto cell = detail.detailTableView()->cellForRowAtIndexPath(indexPath);
        for (const auto& button : test::findViews<UIButton>(cell->contentView()))
            if (button->frame().origin.x == x) return button;
        return nullptr;
    }
};

}  // namespace quenta::test
