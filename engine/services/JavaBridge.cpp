#include "engine/services/JavaBridge.h"

namespace engine::java {

namespace {

[[noreturn]] void CastError(const Value& v, const char* wanted) {
    throw JavaError("java.lang.ClassCastException: " + v.TypeName() + " cannot be cast to " + wanted);
}

}  // namespace

bool Value::IsNull() const {
    if (std::holds_alternative<std::monostate>(v_)) return true;
    if (auto* o = std::get_if<ObjectRef>(&v_)) return *o == nullptr;
    return false;
}

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    CastError(*this, "boolean");
}

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    CastError(*this, "int");
}

long long Value::AsLong() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* l = std::get_if<long long>(&v_)) return *l;
    CastError(*this, "long");
}

double Value::AsDouble() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* l = std::get_if<long long>(&v_)) return static_cast<double>(*l);
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* d = std::get_if<double>(&v_)) return *d;
    CastError(*this, "double");
}

const std::string& Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    CastError(*this, "java.lang.String");
}

ObjectRef Value::AsObject() const {
    if (std::holds_alternative<std::monostate>(v_)) return nullptr;
    if (auto* o = std::get_if<ObjectRef>(&v_)) return *o;
    CastError(*this, "java.lang.Object");
}

std::string Value::TypeName() const {
    struct Name {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(int) const { return "int"; }
        std::string operator()(long long) const { return "long"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "java.lang.String"; }
        std::string operator()(const ObjectRef& o) const { return o ? o->className() : "null"; }
    };
    return std::visit(Name{}, v_);
}

Value Object::Call(const std::string& method, const Args&) {
    throw JavaError("java.lang.NoSuchMethodError: " + className_ + "." + method);
}

Value Object::GetField(const std::string& name) const {
    throw JavaError("java.lang.NoSuchFieldError: " + className_ + "." + name);
}

TableObject& TableObject::Def(const std::string& method, Method fn) {
    methods_[method] = std::move(fn);
    return *this;
}

TableObject& TableObject::DefField(const std::string& name, Field fn) {
    fields_[name] = std::move(fn);
    return *this;
}

Value TableObject::Call(const std::string& method, const Args& args) {
    auto it = methods_.find(method);
    if (it == methods_.end()) return Object::Call(method, args);
    return it->second(args);
}

Value TableObject::GetField(const std::string& name) const {
    auto it = fields_.find(name);
    if (it == fields_.end()) return Object::GetField(name);
    return it->second();
}

void Bridge::Register(const std::string& className, ClassDef def) {
    classes_[className] = std::move(def);
}

void Bridge::Unregister(const std::string& className) {
    classes_.erase(className);
}

bool Bridge::IsRegistered(const std::string& className) const {
    return classes_.count(className) != 0;
}

const ClassDef& Bridge::Find(const std::string& className) const {
    auto it = classes_.find(className);
    if (it == classes_.end()) throw JavaError("java.lang.ClassNotFoundException: " + className);
    return it->second;
}

ObjectRef Bridge::New(const std::string& className, const Args& args) {
    const ClassDef& def = Find(className);
    if (!def.construct) throw JavaError("java.lang.InstantiationException: " + className);
    ObjectRef o = def.construct(args);
    if (!o) throw JavaError("java.lang.InstantiationException: " + className);
    return o;
}

Value Bridge::GetStatic(const std::string& className, const std::string& field) {
    const ClassDef& def = Find(className);
    auto it = def.staticFields.find(field);
    if (it == def.staticFields.end())
        throw JavaError("java.lang.NoSuchFieldError: " + className + "." + field);
    return it->second();
}

Value Bridge::CallStatic(const std::string& className, const std::string& method, const Args& args) {
    const ClassDef& def = Find(className);
    auto it = def.staticMethods.find(method);
    if (it == def.staticMethods.end())
        throw JavaError("java.lang.NoSuchMethodError: " + className + "." + method);
    return it->second(args);
}

Value Bridge::Call(const ObjectRef& obj, const std::string& method, const Args& args) {
    if (!obj) throw JavaError("java.lang.NullPointerException: calling " + method + " on null");
    return obj->Call(method, args);
}

Value Bridge::GetField(const ObjectRef& obj, const std::string& field) {
    if (!obj) throw JavaError("java.lang.NullPointerException: reading " + field + " of null");
    return obj->GetField(field);
}

void ExpectArgs(const std::string& where, const Args& args, size_t count) {
    if (args.size() != count)
        throw JavaError("java.lang.IllegalArgumentException: " + where + " takes " + std::to_string(count) +
                        " arguments, got " + std::to_string(args.size()));
}

}  // namespace engine::java
