// The bridge to the Android side of the application: create a Java object by class name,
// call its methods by name with boxed arguments, read static fields of a class and fields
// of an object. On the desktop there is no Java: C++ classes registered under the Java
// class names the game uses stand in for them (see AndroidStandIns.h for the platform's
// own classes). A call the target does not know fails like a Java exception would, with a
// JavaError naming the class and the member.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::java {

class Object;
using ObjectRef = std::shared_ptr<Object>;

// A boxed Java value: null, boolean, int, long, float, double, String or an object.
class Value {
  public:
    using Variant = std::variant<std::monostate, bool, int, long long, float, double, std::string, ObjectRef>;
    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(long long v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(ObjectRef v) : v_(std::move(v)) {}
    template <class T>
    requires std::is_base_of_v<Object, T> Value(std::shared_ptr<T> v) : v_(ObjectRef(std::move(v))) {}

    // Null, or an object reference that is empty.
    bool IsNull() const;
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    // Unboxing; a value of another type throws JavaError (a ClassCastException).
    bool AsBool() const;
    int AsInt() const;
    long long AsLong() const;  // int or long
    double AsDouble() const;   // any number
    const std::string& AsString() const;
    ObjectRef AsObject() const;  // null gives an empty reference
    const Variant& variant() const { return v_; }
    // The Java type name of the boxed value ("null", "int", "String", the object's class).
    std::string TypeName() const;

  private:
    Variant v_;
};

using Args = std::vector<Value>;

class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A Java object as the game sees it. Stand-ins either subclass it or fill a TableObject.
class Object {
  public:
    explicit Object(std::string className) : className_(std::move(className)) {}
    virtual ~Object() = default;
    const std::string& className() const { return className_; }
    // Throws JavaError for an unknown method or unsuitable arguments.
    virtual Value Call(const std::string& method, const Args& args);
    // Throws JavaError for an unknown field.
    virtual Value GetField(const std::string& name) const;

  private:
    std::string className_;
};

// An object whose methods and fields are functions in a table.
class TableObject : public Object {
  public:
    using Method = std::function<Value(const Args&)>;
    using Field = std::function<Value()>;
    using Object::Object;
    TableObject& Def(const std::string& method, Method fn);
    TableObject& DefField(const std::string& name, Field fn);
    Value Call(const std::string& method, const Args& args) override;
    Value GetField(const std::string& name) const override;

  private:
    std::map<std::string, Method> methods_;
    std::map<std::string, Field> fields_;
};

// What a registered class offers: a constructor, static fields and static methods (each
// optional).
struct ClassDef {
    std::function<ObjectRef(const Args&)> construct;
    std::map<std::string, std::function<Value()>> staticFields;
    std::map<std::string, std::function<Value(const Args&)>> staticMethods;
};

// The registry of classes reachable from the game. Registering a name again replaces it.
class Bridge {
  public:
    void Register(const std::string& className, ClassDef def);
    void Unregister(const std::string& className);
    bool IsRegistered(const std::string& className) const;

    // `new className(args)`; JavaError (ClassNotFoundException) for an unknown class.
    ObjectRef New(const std::string& className, const Args& args = {});
    Value GetStatic(const std::string& className, const std::string& field);
    Value CallStatic(const std::string& className, const std::string& method, const Args& args = {});
    // obj.method(args); a null object throws JavaError (a NullPointerException).
    static Value Call(const ObjectRef& obj, const std::string& method, const Args& args = {});
    static Value GetField(const ObjectRef& obj, const std::string& field);

  private:
    const ClassDef& Find(const std::string& className) const;
    std::map<std::string, ClassDef> classes_;
};

// Argument checks for stand-ins: throws JavaError unless `args` has exactly `count` values.
void ExpectArgs(const std::string& where, const Args& args, size_t count);

}  // namespace engine::java
