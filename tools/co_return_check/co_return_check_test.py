#!/usr/bin/env python3
"""Cases the co_return check must refuse and cases it must let pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from co_return_check import findings  # noqa: E402

REFUSED = {
    'a data member': 'QCoro::Task<QString> A::name() { co_return m_name; }',
    'a member through this': 'QCoro::Task<QString> A::name() { co_return this->name; }',
    'a reference parameter': 'QCoro::Task<QStringList> keep(QStringList &numbers) { co_return numbers; }',
    'a local reference to a member': '''
        QCoro::Task<QStringList> A::numbers(int id) {
            co_await ready();
            auto &numbers = m_byPerson[id];
            co_return numbers;
        }''',
    'a reference parameter of a lambda': '''
        auto read = [](QList<int> &rows) -> QCoro::Task<QList<int>> { co_return rows; };''',
    'a member of a member': 'QCoro::Task<QStringList> A::items() { co_return m_state.items; }',
    'a member through a pointer': 'QCoro::Task<QString> A::name() { co_return m_person->name; }',
    'an element': 'QCoro::Task<QString> A::at(int i) { co_return m_names[i]; }',
    'an element of a parameter': 'QCoro::Task<QString> at(QStringList &names) { co_return names[0]; }',
    'what an iterator points at': 'QCoro::Task<QString> A::find() { auto it = m_names.begin(); co_return *it; }',
    'a member in parentheses': 'QCoro::Task<QString> A::name() { co_return (m_name); }',
    'one side of a choice': 'QCoro::Task<QString> A::name(bool a) { co_return a ? QString() : m_name; }',
}

PASSED = {
    'an explicit copy of a member': 'QCoro::Task<QString> A::name() { co_return QString(m_name); }',
    'a by-value parameter': 'QCoro::Task<QStringList> keep(QStringList numbers) { co_return numbers; }',
    'a const reference parameter': 'QCoro::Task<QString> keep(const QString &name) { co_return name; }',
    'a by-value local': '''
        QCoro::Task<QStringList> A::numbers() {
            QStringList numbers = co_await read();
            if (numbers.isEmpty()) {
                co_return numbers;
            }
            co_return numbers;
        }''',
    'a const local reference': '''
        QCoro::Task<QString> A::first() {
            const QString &first = m_names.first();
            co_return first;
        }''',
    'a mention in a comment or a string': '''
        // co_return m_name; would move from the member
        QCoro::Task<QString> A::text() { co_return QStringLiteral("co_return m_name;"); }''',
    'an expression over a member': 'QCoro::Task<bool> A::empty() { co_return m_names.isEmpty(); }',
    'a part of a local given away': 'QCoro::Task<QByteArray> get() { Reply r = co_await send(); co_return std::move(r.body); }',
    'a call on an element': 'QCoro::Task<int> A::size() { co_return m_rows[0].size(); }',
    'a choice of copies': 'QCoro::Task<QString> A::name(bool a) { co_return a ? QString(m_name) : QString(); }',
    'a part of a const local': 'QCoro::Task<QByteArray> get() { const Reply r = co_await send(); co_return r.body; }',
    'a bare co_return': 'QCoro::Task<> A::run() { co_return; }',
    'a sum': 'QCoro::Task<int> A::total() { co_return m_a + m_b; }',
    'a constructed value': 'QCoro::Task<Row> A::row() { co_return Row{m_name, 3}; }',
}


class CoReturnCheckTest(unittest.TestCase):
    def test_refused(self):
        for what, code in REFUSED.items():
            with self.subTest(what):
                self.assertEqual(len(list(findings('sample.cpp', code))), 1, code)

    def test_passed(self):
        for what, code in PASSED.items():
            with self.subTest(what):
                self.assertEqual(list(findings('sample.cpp', code)), [], code)

    def test_the_message_names_the_line_and_the_reason(self):
        [(path, line, message)] = findings('x.cpp', 'QCoro::Task<int>\nA::n()\n{\n    co_return m_n;\n}\n')
        self.assertEqual((path, line), ('x.cpp', 4))
        self.assertIn("data member 'm_n'", message)
        self.assertIn('return a copy', message)


if __name__ == '__main__':
    unittest.main()
