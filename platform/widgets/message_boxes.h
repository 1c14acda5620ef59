#pragma once

#include <QString>

class QWidget;

// The message boxes of the windows go through one seam, so that tests can answer them and read
// what they said instead of a modal box waiting for a click.
namespace zelkova {

enum class MessageIcon { Information, Warning, Critical, Question };

// What the user answered: Ok for a box with one OK button, Yes or No for a question.
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QWidget* parent = nullptr; ///< owner window; nullptr for none
    QString caption; ///< window title; empty gives the application's name
    QString text;
    MessageIcon icon = MessageIcon::Information;
    bool yesNo = false; ///< Yes and No buttons instead of OK
    bool centredOnScreen = false; ///< centred on the screen rather than on the owner
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the answer.
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// The boxes in use: QMessageBox unless a test installed others.
MessageBoxes& messageBoxes();

// Installs boxes (not owned; they must outlive their use); nullptr goes back to QMessageBox.
void setMessageBoxes(MessageBoxes* boxes);

// An information box with one OK button.
void showInformation(
    QWidget* parent, const QString& caption, const QString& text, bool centredOnScreen = false);

// A question with Yes and No; true for Yes.
bool askYesNo(QWidget* parent, const QString& caption, const QString& text);

} // namespace zelkova
