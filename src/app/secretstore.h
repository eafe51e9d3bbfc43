#pragma once

#include <QString>

// A store of secrets kept apart from the settings file, one text under each key. Every call returns
// when the store has answered.
class SecretStore {
public:
    enum class Answer {
        Found,     // the store holds a secret under the key
        Absent,    // the store answered and holds nothing under the key
        NoAnswer,  // there is no store, or it failed or refused (the user dismissed its prompt)
    };
    struct Reading {
        Answer answer = Answer::NoAnswer;
        QString secret;
    };

    virtual ~SecretStore() = default;
    virtual Reading read(const QString& key) = 0;
    // True once the store has confirmed that it holds secret under key; label is the name a keyring
    // manager shows for it.
    virtual bool write(const QString& key, const QString& secret, const QString& label) = 0;
    // True once the store has confirmed that it holds nothing under key.
    virtual bool remove(const QString& key) = 0;
};
