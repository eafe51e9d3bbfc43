#pragma once

#include <QString>

// A store of secrets kept apart from the settings file, one text under each key. Every call returns
// when the store has answered or has been given up on.
class SecretStore {
public:
    enum class Answer {
        Found,     // the store holds a secret under the key
        Absent,    // the store answered and holds nothing under the key
        NoAnswer,  // there is no store, or it failed or did not answer in time
    };
    struct Reading {
        Answer answer = Answer::NoAnswer;
        QString secret;
    };

    virtual ~SecretStore() = default;
    virtual Reading read(const QString& key) = 0;
    // True once the store has confirmed that it holds secret under key.
    virtual bool write(const QString& key, const QString& secret) = 0;
    // True once the store has confirmed that it holds nothing under key.
    virtual bool remove(const QString& key) = 0;
};
